#include "addin/encrypt/LsFormEncrpt.h"

#include "addin/encrypt/AES.h"
#include "addin/encrypt/DES.h"
#include "addin/encrypt/EncdDecd.h"
#include "addin/encrypt/LsStrEncrypt.h"
#include "addin/encrypt/PascalCodeLine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/MessageBox.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>
#include <iterator>
#include <limits>

using Controls::Place;
using Controls::PlaceButton;
using Controls::PlaceLabel;
using PascalCodeLine::Number;
using PascalCodeLine::Text;

namespace {

enum TMethod { mDES, mAES, mBase64, mCustom };

constexpr std::int32_t kDefaultCustomKey = 6137;
constexpr std::size_t kMaxKeyBytes = 7;
constexpr char kBackspace = '\b';
// A text field holds a zero-terminated text.
std::string UpToZero(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

// Shows a text from its start, as a Windows edit does, not from its end.
void ShowText(QLineEdit* edit, const std::string& text) {
    edit->setText(FromAnsi(text));
    edit->setCursorPosition(0);
}

// Keys that type a character. As on Windows, Delete types none, and Tab
// moves the focus before it could reach the field.
bool TypesCharacter(const QKeyEvent& event) {
    const int key = event.key();
    return !event.text().isEmpty() && key != Qt::Key_Delete && key != Qt::Key_Tab &&
           key != Qt::Key_Backtab;
}

// The fields hold ANSI text, as on the IDE's platform: a character that the
// code page lacks turns into "?" as soon as it is typed or pasted, so the
// field shows the very text that will be encrypted.
class AnsiValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        const QString ansi = FromAnsi(ToAnsi(input));
        if (ansi != input) {
            position = static_cast<int>(FromAnsi(ToAnsi(input.left(position))).size());
            input = ansi;
        }
        return Acceptable;
    }
};

QLineEdit* PlaceEdit(QWidget* form, const char* name, int left, int top, int width, int height) {
    auto* edit = Place<QLineEdit>(form, name, left, top, width, height);
    // Long texts give long cipher texts; cutting them would corrupt the line.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new AnsiValidator(edit));
    return edit;
}

}  // namespace

TLsFrmEncrypt::TLsFrmEncrypt(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(FromAnsi("青岚字符串加密工具"));
    setFixedSize(430, 235);
    move(549, 38);
    setFont(Controls::DesignFont("Tahoma", 8));
    CreateControls();
    ConnectHandlers();
}

void TLsFrmEncrypt::CreateControls() {
    Label1 = PlaceLabel(this, "Label1", "加密方式", 14, 8, 57, 13);
    ComboBox1 = Place<QComboBox>(this, "ComboBox1", 68, 8, 114, 21);
    for (const char* method : {"DES加密", "AES加密", "Base64编码", "自定义编码"}) {
        ComboBox1->addItem(FromAnsi(method));
    }
    ComboBox1->setCurrentIndex(mDES);
    Label2 = PlaceLabel(this, "Label2", "密钥", 187, 10, 27, 13);
    Edit1 = PlaceEdit(this, "Edit1", 214, 8, 79, 21);
    Button1 = PlaceButton(this, "Button1", "加密", 297, 7, 59, 23);
    Button2 = PlaceButton(this, "Button2", "解密", 362, 8, 59, 23);
    Button2->setEnabled(false);
    Label3 = PlaceLabel(this, "Label3", "字符串", 14, 35, 36, 13);
    Edit2 = PlaceEdit(this, "Edit2", 14, 54, 405, 21);
    Label4 = PlaceLabel(this, "Label4", "加密后信息", 14, 81, 75, 13);
    Edit3 = PlaceEdit(this, "Edit3", 16, 100, 403, 21);
    Edit3->setEnabled(false);
    Label5 = PlaceLabel(this, "Label5", "生成代码串", 17, 129, 72, 13);
    Button3 = PlaceButton(this, "Button3", "复制代码", 104, 124, 59, 23);
    Edit4 = PlaceEdit(this, "Edit4", 17, 148, 402, 21);
    Edit4->setEnabled(false);
    Label6 = PlaceLabel(this, "Label6", "解密串", 17, 179, 48, 13);
    Edit5 = PlaceEdit(this, "Edit5", 17, 198, 402, 21);
    Edit5->setEnabled(false);

    Controls::SetTabOrder(
        {ComboBox1, Edit1, Button1, Button2, Edit2, Edit3, Edit4, Edit5, Button3});
}

void TLsFrmEncrypt::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, Guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guard([this] { Button3Click(); }));
    Edit1->installEventFilter(this);
}

void TLsFrmEncrypt::ShowCipher(const std::string& cipher, const std::string& codeLine) {
    ShowText(Edit3, cipher);
    ShowText(Edit4, codeLine);
}

void TLsFrmEncrypt::Button1Click() {
    const std::string key = ToAnsi(Edit1->text());
    if (SysUtils::Trim(key).empty()) {
        return;
    }
    const std::string plain = ToAnsi(Edit2->text());
    switch (ComboBox1->currentIndex()) {
        case mDES: {
            const std::string cipher = DES::EncryptStrHex(plain, key);
            ShowCipher(cipher,
                       PascalCodeLine::Call("DES.DecryptStrHex", {Text(cipher), Text(key)}));
            break;
        }
        case mAES: {
            const std::string cipher = AES::EncryptString(plain, key, 0);
            ShowCipher(cipher,
                       PascalCodeLine::Call("AES.DecryptString", {Text(cipher), Text(key)}));
            break;
        }
        case mBase64: {
            const std::string cipher = EncdDecd::EncodeString(plain);
            ShowCipher(cipher, PascalCodeLine::Call("EncdDecd.DecodeString", {Text(cipher)}));
            break;
        }
        case mCustom: {
            CustomKey = static_cast<std::uint16_t>(SysUtils::StrToIntDef(key, kDefaultCustomKey));
            const std::string digits = std::to_string(CustomKey);
            Edit1->setText(FromAnsi(digits));
            const std::string cipher = LsStrEncrypt::Encrypt(plain, CustomKey);
            ShowCipher(cipher, PascalCodeLine::Call("LsStrEncrypt.Decrypt",
                                                    {Text(cipher), Number(digits)}));
            break;
        }
        default:
            break;
    }
    Button2->setEnabled(true);
}

// DES and AES take the key field as it stands now; our own cipher takes the
// key of its last encryption, which the field may no longer show.
void TLsFrmEncrypt::Button2Click() {
    const std::string cipher = ToAnsi(Edit3->text());
    std::string plain;
    switch (ComboBox1->currentIndex()) {
        case mDES:
            plain = DES::DecryptStrHex(cipher, ToAnsi(Edit1->text()));
            break;
        case mAES:
            plain = AES::DecryptString(cipher, ToAnsi(Edit1->text()), 0);
            break;
        case mBase64:
            plain = EncdDecd::DecodeString(cipher);
            break;
        case mCustom:
            plain = LsStrEncrypt::Decrypt(cipher, CustomKey);
            break;
        default:
            return;
    }
    ShowText(Edit5, UpToZero(plain));
}

void TLsFrmEncrypt::Button3Click() {
    const QString codeLine = Edit4->text();
    const std::string ansiLine = ToAnsi(codeLine);
    if (SysUtils::Trim(ansiLine).empty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(codeLine);
    const std::string text = "代码\r\n" + ansiLine + "\r\n已经复制到剪切板";
    MessageBoxA(this, text.c_str(), "消息", MB_OK | MB_ICONINFORMATION);
}

// Counted in bytes and before the character goes in, so a full field takes
// nothing but backspace, even with part of it selected. A two-byte character
// that would pass the limit is refused whole.
void TLsFrmEncrypt::Edit1KeyPress(std::string& key) {
    if (key != std::string(1, kBackspace) &&
        ToAnsi(Edit1->text()).size() + key.size() > kMaxKeyBytes) {
        key.clear();
    }
}

void TLsFrmEncrypt::FormClose() {
    setAttribute(Qt::WA_DeleteOnClose);
}

void TLsFrmEncrypt::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

bool TLsFrmEncrypt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
        if (TypesCharacter(keyEvent)) {
            std::string key = ToAnsi(keyEvent.text());
            Edit1KeyPress(key);
            return key.empty();
        }
    }
    if (watched == Edit1 && event->type() == QEvent::InputMethod) {
        // Characters from an input method are typed characters as well; a
        // refused one is dropped and the composition goes on.
        const auto& input = static_cast<const QInputMethodEvent&>(*event);
        std::string key = ToAnsi(input.commitString());
        if (!key.empty()) {
            Edit1KeyPress(key);
            if (key.empty()) {
                QInputMethodEvent withoutCommit(input.preeditString(), input.attributes());
                QCoreApplication::sendEvent(Edit1, &withoutCommit);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
