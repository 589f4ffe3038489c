/*
 * Builds a fixed-size dialog in code, then encrypts, decrypts and copies through the table of
 * methods. An encryption reads the key and the plain text from their fields, keeps the cipher text
 * and the generated source line in two members and shows both. Decrypting and copying work from
 * these members rather than from the edits, so they need an earlier encryption to have something
 * to work on.
 */
#include "addin/encrypt/LsFormEncrpt.h"

#include "addin/encrypt/EncryptMethods.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/AnsiEdit.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/MessageBox.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <limits>

using Controls::Place;
using Controls::PlaceButton;
using Controls::PlaceLabel;
using EncryptMethods::Methods;
using EncryptMethods::TEncryptMethod;

namespace {

constexpr int kFirstMethod = 0;
constexpr std::size_t kMaxKeyBytes = 7;
constexpr char kBackspace = '\b';
// A text field holds a zero-terminated text.
std::string UpToZero(const std::string& text) {
    // Without a zero, find gives npos and the whole text stays; "ab", a zero and "cd" give "ab".
    return text.substr(0, text.find('\0'));
}

// Shows a text from its start, as a Windows edit does, not from its end.
void ShowText(QLineEdit* edit, const std::string& text) {
    edit->setText(FromAnsi(text));
    edit->setCursorPosition(0);
}

QLineEdit* PlaceEdit(QWidget* form, const char* name, int left, int top, int width, int height) {
    auto* edit = Place<QLineEdit>(form, name, left, top, width, height);
    // Long texts give long cipher texts; cutting them would corrupt the line.
    edit->setMaxLength(std::numeric_limits<int>::max());
    AnsiEdit::MakeAnsi(edit);
    return edit;
}

}  // namespace

TLsFrmEncrypt::TLsFrmEncrypt(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(FromAnsi("青岚字符串加密工具"));
    setFixedSize(430, 235);
    Forms::Cascade(*this, QPoint(549, 38));
    setFont(Controls::DesignFont("Tahoma", 8));
    // The handlers connect to the controls, so these must exist first.
    CreateControls();
    ConnectHandlers();
}

void TLsFrmEncrypt::CreateControls() {
    Label1 = PlaceLabel(this, "Label1", "加密方式", 14, 8, 57, 13);
    ComboBox1 = Place<QComboBox>(this, "ComboBox1", 68, 8, 114, 21);
    // Items go in by table order, because SelectedMethod uses the list's index directly as the
    // index into Methods; sorting the list would pair names with other methods' functions.
    for (const TEncryptMethod& method : Methods) {
        ComboBox1->addItem(FromAnsi(method.Name));
    }
    ComboBox1->setCurrentIndex(kFirstMethod);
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
    AnsiEdit::OnKeyPress(
        Edit1, [this](std::string& key) { Edit1KeyPress(key); }, AnsiEdit::TCommandKeys::Typed);
}

// The members hold the exact bytes for Decrypt and CopyCodeLine; the generated line may hold CR LF
// breaks, which a one-line edit is no place to keep.
void TLsFrmEncrypt::ShowCipher(const std::string& cipher, const std::string& codeLine) {
    FCipher = cipher;
    FCodeLine = codeLine;
    ShowText(Edit3, FCipher);
    ShowText(Edit4, FCodeLine);
}

void TLsFrmEncrypt::Button1Click() {
    Encrypt();
}

void TLsFrmEncrypt::Button2Click() {
    Decrypt();
}

void TLsFrmEncrypt::Button3Click() {
    CopyCodeLine();
}

void TLsFrmEncrypt::Edit1KeyPress(std::string& key) {
    LimitKeyLength(key);
}

// With nothing selected the combo box gives index -1, hence the sign check before the cast. The
// pointer leads into Methods itself, which KeptKey relies on.
const TEncryptMethod* TLsFrmEncrypt::SelectedMethod() const {
    const int index = ComboBox1->currentIndex();
    return index >= 0 && static_cast<std::size_t>(index) < Methods.size() ? &Methods[index]
                                                                          : nullptr;
}

// Takes the distance from the table's first row as the index, so `method` must be a row of Methods
// and not a copy of one.
std::string& TLsFrmEncrypt::KeptKey(const TEncryptMethod& method) {
    return KeptKeys[&method - Methods.data()];
}

void TLsFrmEncrypt::Encrypt() {
    const std::string keyText = ToAnsi(Edit1->text());
    // A blank key field ends the call whichever method is selected, and the earlier results stay
    // shown.
    if (SysUtils::Trim(keyText).empty()) {
        return;
    }
    if (const TEncryptMethod* method = SelectedMethod()) {
        const std::string key = EncryptMethods::EncryptionKey(*method, keyText);
        if (EncryptMethods::KeepsKey(*method)) {
            // The field then shows the key really used: for a Number16 method, a field without an
            // integer gives 6137, which is kept and shown in place of the text.
            KeptKey(*method) = key;
            Edit1->setText(FromAnsi(key));
        }
        const std::string cipher = method->Encrypt(ToAnsi(Edit2->text()), key);
        ShowCipher(cipher, EncryptMethods::CodeLine(*method, cipher, key));
    }
    Button2->setEnabled(true);
}

// A method that keeps its key decrypts with the key of its last encryption,
// which the field may no longer show; the others take the field as it
// stands now.
void TLsFrmEncrypt::Decrypt() {
    const TEncryptMethod* method = SelectedMethod();
    if (!method) {
        return;
    }
    const std::string key =
        EncryptMethods::KeepsKey(*method) ? KeptKey(*method) : ToAnsi(Edit1->text());
    ShowText(Edit5, UpToZero(method->Decrypt(FCipher, key)));
}

void TLsFrmEncrypt::CopyCodeLine() {
    if (SysUtils::Trim(FCodeLine).empty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(FromAnsi(FCodeLine));
    const std::string text = "代码\r\n" + FCodeLine + "\r\n已经复制到剪切板";
    MessageBoxA(this, text.c_str(), "消息", MB_OK | MB_ICONINFORMATION);
}

// Counted in bytes and before the character goes in, so a full field takes
// nothing but backspace, even with part of it selected. A two-byte character
// that would pass the limit is refused whole.
void TLsFrmEncrypt::LimitKeyLength(std::string& key) {
    // With five bytes in the field a two-byte character makes seven and goes in; with six it would
    // make eight and is cleared. Backspace is let through first, as it would count as a byte too.
    if (key != std::string(1, kBackspace) &&
        ToAnsi(Edit1->text()).size() + key.size() > kMaxKeyBytes) {
        key.clear();
    }
}

void TLsFrmEncrypt::FormClose() {
    // Qt tests this attribute after the close event has been delivered, so setting it during the
    // event is early enough. The window then deletes itself, and pointers to it must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TLsFrmEncrypt::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}
