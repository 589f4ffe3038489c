#include "addin/translate/LsFrmTranslate.h"

#include "addin/translate/LsCheckInternet.h"
#include "addin/translate/LsGoogleTranslate.h"
#include "addin/translate/LsTranslateSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/AnsiQString.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

using Controls::Place;
using Controls::PlaceButton;
using Controls::PlaceLabel;

namespace {

// The designed outer size, frame included, and place.
constexpr QSize kOuterSize(547, 377);
constexpr QPoint kPlace(216, 103);
constexpr int kMemo1Height = 137;
constexpr int kMemo2Height = 156;
constexpr int kStatusBarHeight = 19;
constexpr int kStatusPanelWidth = 100;

}  // namespace

TFormTranslate::TFormTranslate(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(FromAnsi("岚山Google翻译器"));
    Controls::KeepOuterSize(this, kOuterSize);
    Forms::Cascade(*this, kPlace);
    setFont(Controls::DesignFont("Tahoma", 8));
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

TFormTranslate::~TFormTranslate() = default;

void TFormTranslate::CreateControls() {
    Memo1 = new TMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Label1 = PlaceLabel(this, "Label1", "从", 6, 145, 29, 13);
    ComboBox1 = Place<QComboBox>(this, "ComboBox1", 25, 142, 88, 21);
    Label2 = PlaceLabel(this, "Label2", "翻译成", 119, 145, 49, 13);
    ComboBox2 = Place<QComboBox>(this, "ComboBox2", 168, 142, 105, 21);
    Button3 = PlaceButton(this, "Button3", "交换语言", 279, 140, 58, 22);
    Button2 = PlaceButton(this, "Button2", "检查语言", 416, 140, 58, 22);
    Button1 = PlaceButton(this, "Button1", "翻译", 480, 139, 55, 22);
    Memo2 = new TMemo(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->AddPanel("网络断开状态", kStatusPanelWidth);
    StatusBar1->Panel(0)->setAlignment(Qt::AlignCenter);

    Controls::SetTabOrder({Button1, ComboBox1, ComboBox2, Memo1, Memo2, Button2, Button3});
    Button1->setFocus();
}

// Only a person's choice runs the change handlers, as in the designed form.
void TFormTranslate::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, Guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guard([this] { Button3Click(); }));
    connect(ComboBox1, &QComboBox::activated, this, Guard([this] { ComboBox1Change(); }));
    connect(ComboBox2, &QComboBox::activated, this, Guard([this] { ComboBox2Change(); }));
}

void TFormTranslate::FormCreate() {
    // One read of the settings: the monitor probes the service the client asks.
    const LsTranslateSettings::TService service = LsTranslateSettings::Service();
    FCheckInternet = new TLsCheckInternetConnect(this, service);
    const TConnectionStatusEvent show = [this](TObject* sender, bool isConnected) {
        ShowConnectionStatus(sender, isConnected);
    };
    FCheckInternet->OnConnectionStatusChanged = show;
    FCheckInternet->OnConnectionStatus = show;
    FTranslate = std::make_unique<TLsGoogleTranslate>(service);
    for (int i = 0; i < FTranslate->LanguageCount(); ++i) {
        ComboBox1->addItem(FromAnsi(FTranslate->LanguageName(i)));
    }
    for (int i = 0; i < ComboBox1->count(); ++i) {
        ComboBox2->addItem(ComboBox1->itemText(i));
    }
    ComboBox1->setCurrentIndex(FTranslate->FromLanguage());
    ComboBox2->setCurrentIndex(FTranslate->ToLanguage());
    // A request now would hold the IDE until the engine serves; the first
    // probe result tells when it does.
    if (FCheckInternet->EngineStarting()) {
        ShowStatus("翻译引擎正在启动，请稍候", false);
    }
}

void TFormTranslate::FormClose() {
    if (!FCheckInternet) {
        return;
    }
    FCheckInternet->SetEnabled(false);
    delete FCheckInternet;
    FCheckInternet = nullptr;
    FTranslate.reset();
    setAttribute(Qt::WA_DeleteOnClose);
}

// The text goes out as the user sees it, and the answer shows as the service
// sent it: every character, not only those GBK holds.
void TFormTranslate::Button1Click() {
    ShowAnswer(FTranslate->TranslateUtf8(Memo1->WholeText().toStdString()));
}

void TFormTranslate::Button2Click() {
    ShowAnswer(FTranslate->DetectLanguageUtf8(Memo1->WholeText().toStdString()));
}

// Laying out a long text holds the IDE for seconds a megabyte: past the
// bound the answer ends as an error, and the result box keeps its text.
void TFormTranslate::ShowAnswer(const std::string& utf8) {
    if (utf8.size() > MaxResultBytes) {
        throw Exception(SysUtils::Format(
            "Answer too large: the result has %zu bytes, the result box shows at most %zu",
            utf8.size(), MaxResultBytes));
    }
    Memo2->SetWholeText(QString::fromStdString(utf8));
}

void TFormTranslate::Button3Click() {
    const int a = ComboBox1->currentIndex();
    const int b = ComboBox2->currentIndex();
    ComboBox1->setCurrentIndex(b);
    ComboBox1Change();
    ComboBox2->setCurrentIndex(a);
    ComboBox2Change();
}

void TFormTranslate::ComboBox1Change() {
    FTranslate->SetFromLanguage(ComboBox1->currentIndex());
}

void TFormTranslate::ComboBox2Change() {
    FTranslate->SetToLanguage(ComboBox2->currentIndex());
}

void TFormTranslate::ShowConnectionStatus(TObject*, bool isConnected) {
    ShowStatus(isConnected ? "网络已经连接" : "网络已经断开，无法获取翻译信息", isConnected);
}

void TFormTranslate::ShowStatus(const char* text, bool buttonsEnabled) {
    StatusBar1->Panel(0)->setText(FromAnsi(text));
    for (QPushButton* button : {Button1, Button2, Button3}) {
        button->setEnabled(buttonsEnabled);
    }
}

void TFormTranslate::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// The edit boxes keep their heights at the top and at the bottom; the other
// controls keep their places.
void TFormTranslate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int statusTop = height() - kStatusBarHeight;
    Memo1->setGeometry(0, 0, width(), kMemo1Height);
    Memo2->setGeometry(0, statusTop - kMemo2Height, width(), kMemo2Height);
    StatusBar1->setGeometry(0, statusTop, width(), kStatusBarHeight);
}
