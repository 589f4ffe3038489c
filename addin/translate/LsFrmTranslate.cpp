#include "addin/translate/LsFrmTranslate.h"

#include "addin/translate/LsCheckInternet.h"
#include "addin/translate/LsGoogleTranslate.h"
#include "addin/translate/LsTranslateSettings.h"
#include "addin/translate/ResultBox.h"
#include "addin/translate/TranslatorLibrary.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/WindowFrame.h"

#include <QColor>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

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
// The row of language boxes and buttons between the edit boxes.
constexpr int kRowTop = 139;
constexpr int kCombo1Width = 88;
constexpr int kCombo2Width = 105;
// "替换" follows "交换语言" in the row.
constexpr int kButton4Gap = 6;
constexpr int kButton4Width = 40;

// At least the designed width, and as wide as its longest name needs.
int WholeNamesWidth(QComboBox* box, int designed) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return std::max(designed, box->sizeHint().width());
}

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
    // Designed 29 wide, the caption ran under its box.
    Label1 = PlaceLabel(this, "Label1", "从", 6, 145, 19, 13);
    ComboBox1 = Place<QComboBox>(this, "ComboBox1", 25, 142, kCombo1Width, 21);
    Label2 = PlaceLabel(this, "Label2", "翻译成", 119, 145, 49, 13);
    ComboBox2 = Place<QComboBox>(this, "ComboBox2", 168, 142, kCombo2Width, 21);
    Button3 = PlaceButton(this, "Button3", "交换语言", 279, 140, 58, 22);
    Button2 = PlaceButton(this, "Button2", "检查语言", 416, 140, 58, 22);
    Button1 = PlaceButton(this, "Button1", "翻译", 480, kRowTop, 55, 22);
    Button4 = PlaceButton(this, "Button4", "替换", 337 + kButton4Gap, 140, kButton4Width, 22);
    Button4->setEnabled(false);
    Memo2 = new TResultBox(ShownLineChars, this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->AddPanel("网络断开状态", kStatusPanelWidth);
    StatusBar1->Panel(0)->setAlignment(Qt::AlignCenter);

    Controls::SetTabOrder({Button1, ComboBox1, ComboBox2, Memo1, Memo2, Button2, Button3, Button4});
    Button1->setFocus();
}

// Only a person's choice runs the change handlers, as in the designed form.
void TFormTranslate::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, Guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Guard([this] { Button4Click(); }));
    // Ctrl+Enter translates from anywhere in the window, as "翻译" does.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, Guard([this] {
                    if (FOnline) {
                        Translate();
                    }
                }));
    }
    connect(ComboBox1, &QComboBox::activated, this, Guard([this] { ComboBox1Change(); }));
    connect(ComboBox2, &QComboBox::activated, this, Guard([this] { ComboBox2Change(); }));
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { CancelJob(); });
}

void TFormTranslate::FormCreate() {
    // One read of the settings: the monitor probes the service the client asks.
    FService = LsTranslateSettings::Service();
    FCheckInternet = new TLsCheckInternetConnect(this, FService);
    const TConnectionStatusEvent show = [this](TObject* sender, bool isConnected) {
        ShowConnectionStatus(sender, isConnected);
    };
    FCheckInternet->OnConnectionStatusChanged = show;
    FCheckInternet->OnConnectionStatus = show;
    FTranslate = std::make_unique<TLsGoogleTranslate>(FService);
    FWorker = std::make_unique<TTranslateWorker>(FService);
    if (FService.Api == LsTranslateSettings::TServiceApi::Apertium) {
        FPairsWorker = std::make_unique<TTranslateWorker>(FService);
    }
    FStatusText = StatusBar1->Panel(0)->text();
    for (int i = 0; i < FTranslate->LanguageCount(); ++i) {
        ComboBox1->addItem(FromAnsi(FTranslate->LanguageName(i)));
    }
    for (int i = 0; i < ComboBox1->count(); ++i) {
        ComboBox2->addItem(ComboBox1->itemText(i));
    }
    // Where the user left them last time; a row outside the table is ignored.
    FTranslate->SetFromLanguage(
        LsTranslateSettings::RememberedLanguage(LsTranslateSettings::FromLanguageValue));
    FTranslate->SetToLanguage(
        LsTranslateSettings::RememberedLanguage(LsTranslateSettings::ToLanguageValue));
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
    FWorker.reset();
    FPairsWorker.reset();
    FCheckInternet->SetEnabled(false);
    delete FCheckInternet;
    FCheckInternet = nullptr;
    FTranslate.reset();
    setAttribute(Qt::WA_DeleteOnClose);
}

// The text goes out as the user sees it, and the answer shows as the service
// sent it: every character, not only those GBK holds. The job takes its
// languages along, so the user may change them meanwhile.
void TFormTranslate::Button1Click() {
    if (FBusy) {
        CancelJob();
        return;
    }
    Translate();
}

// Where the engine has no pair, but pairs through a third language, the
// text goes through that language.
void TFormTranslate::Translate() {
    const bool ofSelection = FSelection && Memo1->Text() == FSelection->Text();
    const std::vector<int> route = Route();
    std::string status = "正在翻译，按 Esc 取消";
    FPivotNote.clear();
    if (route.size() == 3) {
        const std::string pivot = TLsGoogleTranslate::LanguageName(route[1]);
        status = "正在经由" + pivot + "翻译，按 Esc 取消";
        FPivotNote = FromAnsi("引擎没有这一对语言：已经由" + pivot + "分两步翻译");
    }
    StartJob(
        status.c_str(),
        [text = Memo1->WholeText().toStdString(), route](TLsGoogleTranslate& client) {
            return client.TranslateUtf8(text, route);
        },
        ofSelection);
}

std::vector<int> TFormTranslate::Route() const {
    const int from = FTranslate->FromLanguage();
    const int to = FTranslate->ToLanguage();
    const std::vector<std::string> codes =
        FPairs.Route(TLsGoogleTranslate::LanguageCode(from), TLsGoogleTranslate::LanguageCode(to));
    if (codes.size() != 3) {
        return {from, to};
    }
    return {from, LsGoogleTranslate::IndexOfCode(codes[1]), to};
}

void TFormTranslate::ReadPairs() {
    FPairsWorker->Run([](TLsGoogleTranslate& client) { return client.LanguagePairsAnswer(); },
                      [this](const std::string& answer, std::exception_ptr error) {
                          GuardedCall([&] {
                              if (!error) {
                                  FPairs = TLanguagePairs::FromAnswer(
                                      answer, [](const std::string& code) {
                                          return LsGoogleTranslate::IndexOfCode(code) >= 0;
                                      });
                                  MarkTargets();
                              }
                          });
                      });
}

// Names and order stay as the table has them: a language reached directly
// keeps its colour, one reached through a third language is blue, one the
// engine cannot reach is grey. The tip says which.
void TFormTranslate::MarkTargets() {
    if (FPairs.Empty()) {
        return;
    }
    const std::string from = TLsGoogleTranslate::LanguageCode(FTranslate->FromLanguage());
    for (int row = 0; row < ComboBox2->count(); ++row) {
        const std::vector<std::string> route =
            FPairs.Route(from, TLsGoogleTranslate::LanguageCode(row));
        QVariant colour;
        std::string tip;
        if (route.size() == 2) {
            tip = "可以直接翻译";
        } else if (route.size() == 3) {
            colour = QColor(Qt::darkBlue);
            tip = "经由" +
                  TLsGoogleTranslate::LanguageName(LsGoogleTranslate::IndexOfCode(route[1])) +
                  "分两步翻译";
        } else if (route.empty()) {
            colour = QColor(Qt::gray);
            tip = "翻译引擎不能从所选语言翻译成这种语言";
        }
        ComboBox2->setItemData(row, colour, Qt::ForegroundRole);
        ComboBox2->setItemData(row, tip.empty() ? QVariant() : QVariant(FromAnsi(tip)),
                               Qt::ToolTipRole);
    }
}

// The editor checks that the selection is still there, unchanged; the
// result goes as ANSI, as the editor takes it.
void TFormTranslate::Button4Click() {
    if (!FSelection || !FSelectionTranslated) {
        return;
    }
    if (FSelection->Replace(ToAnsi(ResultText()))) {
        FSelection.reset();
        FSelectionTranslated = false;
        ShowButtons();
        StatusBar1->Panel(0)->setText(FromAnsi("译文已替换编辑器中的选中文本，可在编辑器中撤销"));
        return;
    }
    StatusBar1->Panel(0)->setText(FromAnsi("没有替换：编辑器中的选中文本已经改变，或文件已经关闭"));
}

void TFormTranslate::SetSelection(std::unique_ptr<TTranslatorSelection> selection) {
    FSelection = std::move(selection);
    Memo1->SetText(FSelection->Text());
    FSelectionTranslated = false;
    ShowButtons();
}

// Without the service CLD2 still tells the language, by the table's name.
void TFormTranslate::Button2Click() {
    StartJob("正在检查语言，按 Esc 取消",
             [text = Memo1->WholeText().toStdString(), to = FTranslate->ToLanguage(),
              online = FOnline](TLsGoogleTranslate& client) {
                 return online ? client.DetectLanguageUtf8(text, to)
                               : TLsGoogleTranslate::DetectLanguageOfflineUtf8(text);
             });
}

void TFormTranslate::StartJob(const char* status, TTranslateWorker::TJob job, bool ofSelection) {
    FBusy = true;
    FShowingError = false;
    FSelectionTranslated = false;
    StatusBar1->Panel(0)->setText(FromAnsi(status));
    setCursor(Qt::BusyCursor);
    ShowButtons();
    FWorker->Run(std::move(job),
                 [this, ofSelection](const std::string& answer, std::exception_ptr error) {
                     GuardedCall([&] { JobDone(answer, error, ofSelection); });
                 });
}

void TFormTranslate::JobDone(const std::string& answer, std::exception_ptr error,
                             bool ofSelection) {
    CancelJob();
    if (!error) {
        ShowAnswer(answer);
        FSelectionTranslated = ofSelection && !FShowingError;
        if (!FPivotNote.isEmpty() && !FShowingError) {
            StatusBar1->Panel(0)->setText(FPivotNote);
        }
        ShowButtons();
        return;
    }
    std::string part;
    try {
        std::rethrow_exception(error);
    } catch (const ETranslatePartError& failed) {
        part = SysUtils::Format("第 %d 段（共 %d 段）：", failed.Part, failed.Parts);
    } catch (const std::exception&) {
    }
    ShowError(SysUtils::Format("%s%s没有给出可用的回答：请确认它正在运行，然后再试。", part.c_str(),
                               ServiceName().c_str()));
}

// Back to the state between requests; the request, if any, ends unanswered.
void TFormTranslate::CancelJob() {
    if (!FBusy) {
        return;
    }
    FWorker->Cancel();
    FBusy = false;
    unsetCursor();
    StatusBar1->Panel(0)->setText(FStatusText);
    ShowButtons();
}

// Past the bound the answer is not shown at all.
void TFormTranslate::ShowAnswer(const std::string& utf8) {
    if (utf8.size() > MaxResultBytes) {
        ShowError(SysUtils::Format("译文太长（%zu 字节），结果框最多显示 %zu 字节：请分段翻译。",
                                   utf8.size(), MaxResultBytes));
        return;
    }
    FAnswer = QString::fromStdString(utf8);
    FAnswer.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo2->ShowText(FAnswer);
    FShownAnswer = Memo2->toPlainText();
}

QString TFormTranslate::ResultText() const {
    return Memo2->toPlainText() == FShownAnswer ? FAnswer : Memo2->ShownText();
}

// It stays until the next request, whatever the monitor reports meanwhile.
void TFormTranslate::ShowError(const std::string& message) {
    FShowingError = true;
    Memo2->clear();
    StatusBar1->Panel(0)->setText(FromAnsi(message));
}

std::string TFormTranslate::ServiceName() const {
    if (FService.Api == LsTranslateSettings::TServiceApi::Apertium) {
        return "本机的翻译引擎";
    }
    const std::string& address = FService.Address;
    const std::size_t scheme = address.find("://");
    return "翻译服务 " + (scheme == std::string::npos ? address : address.substr(scheme + 3)) + " ";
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
    MarkTargets();
    LsTranslateSettings::RememberLanguage(LsTranslateSettings::FromLanguageValue,
                                          FTranslate->FromLanguage());
}

void TFormTranslate::ComboBox2Change() {
    FTranslate->SetToLanguage(ComboBox2->currentIndex());
    LsTranslateSettings::RememberLanguage(LsTranslateSettings::ToLanguageValue,
                                          FTranslate->ToLanguage());
}

// APY serves on this machine: what is missing then is the engine, not the
// network.
void TFormTranslate::ShowConnectionStatus(TObject*, bool isConnected) {
    if (FService.Api == LsTranslateSettings::TServiceApi::Apertium) {
        if (isConnected && FPairs.Empty()) {
            ReadPairs();
        }
        ShowStatus(
            isConnected ? "翻译引擎已经就绪" : "翻译引擎没有运行：暂时不能翻译，仍可检查语言",
            isConnected);
        return;
    }
    ShowStatus(isConnected ? "网络已经连接" : "网络已经断开，无法获取翻译信息", isConnected);
}

void TFormTranslate::ShowStatus(const char* text, bool online) {
    FStatusText = FromAnsi(text);
    FOnline = online;
    if (!FBusy && !FShowingError) {
        StatusBar1->Panel(0)->setText(FStatusText);
    }
    ShowButtons();
}

// While a request runs, "翻译" turns into "取消" and stays usable. Detection
// and the swap need no service.
void TFormTranslate::ShowButtons() {
    Button1->setText(FromAnsi(FBusy ? "取消" : "翻译"));
    Button1->setEnabled(FBusy || FOnline);
    Button2->setEnabled(!FBusy);
    Button4->setEnabled(!FBusy && FSelectionTranslated);
}

void TFormTranslate::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// The designed size is the least: the edit boxes share what the window has
// beyond it, and the row between them moves down with the upper box.
void TFormTranslate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize designed = kOuterSize.shrunkBy(WindowFrame::Margins(*this));
    setMinimumSize(designed);
    const int extra = std::max(0, height() - designed.height());
    const int upper = kMemo1Height + extra / 2;
    const int statusTop = height() - kStatusBarHeight;
    const int lower = kMemo2Height + extra - extra / 2;
    Memo1->setGeometry(0, 0, width(), upper);
    const int down = upper - kMemo1Height;
    const int wider1 = WholeNamesWidth(ComboBox1, kCombo1Width) - kCombo1Width;
    const int wider2 = WholeNamesWidth(ComboBox2, kCombo2Width) - kCombo2Width;
    Label1->move(6, 145 + down);
    ComboBox1->setGeometry(25, 142 + down, kCombo1Width + wider1, ComboBox1->height());
    Label2->move(119 + wider1, 145 + down);
    ComboBox2->setGeometry(168 + wider1, 142 + down, kCombo2Width + wider2, ComboBox2->height());
    Button3->move(279 + wider1 + wider2, 140 + down);
    Button4->move(Button3->geometry().right() + 1 + kButton4Gap, 140 + down);
    Button2->move(416, 140 + down);
    Button1->move(480, kRowTop + down);
    Memo2->setGeometry(0, statusTop - lower, width(), lower);
    StatusBar1->setGeometry(0, statusTop, width(), kStatusBarHeight);
}
