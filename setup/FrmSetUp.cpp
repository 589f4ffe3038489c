/*
 * Builds the fixed-size installer window by hand, then fills it from the registry. FormCreate
 * lists the IDEs found and sets the one toggle button; each press hands that same list to
 * TExpertsRegistration::Apply and shows the outcome in a message box. FFoundList, FRegistered and
 * the registry objects carry the state between these steps, so FormCreate must have run before a
 * press, and FormClose releases the registry objects when the window closes.
 */
#include "setup/FrmSetUp.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWindow>
#include <utility>

#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/MessageBox.h"
#include "setup/CloseMark.h"
#include "setup/GradientStrip.h"

namespace {

constexpr const char* kRegisterCaption = "开启";
constexpr const char* kRemoveCaption = "禁止";
constexpr const char* kListCaption = "  检测列表：";
constexpr const char* kListIndent = "\r\n     ";
constexpr const char* kBoxCaption = "消息";

void Fill(QWidget* widget, const QBrush& brush) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    widget->setPalette(palette);
    // Without this flag a plain child widget does not paint its own palette background.
    widget->setAutoFillBackground(true);
}

QLabel* NewStrip(QWidget* parent, const QString& name, const QRect& geometry,
                 const QColor& colour) {
    auto* strip = new QLabel(parent);
    strip->setObjectName(name);
    strip->setGeometry(geometry);
    Fill(strip, colour);
    return strip;
}

}  // namespace

TForm1::TForm1(std::string libraryFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      FLibraryFolder(std::move(libraryFolder)) {
    // The controls come first because FormCreate writes to Label1 and RzButton1.
    CreateControls();
    GuardedCall([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(194, 130);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    const QColor frame(0, 88, 168);
    // Four strips of two pixels make the border, leaving 194 - 4 = 190 by 130 - 4 = 126 pixels for
    // the panel at (2, 2).
    Label2 = NewStrip(this, QStringLiteral("Label2"), QRect(0, 0, 2, 130), frame);
    Label3 = NewStrip(this, QStringLiteral("Label3"), QRect(192, 0, 2, 130), frame);
    Label4 = NewStrip(this, QStringLiteral("Label4"), QRect(2, 0, 190, 2), frame);
    Label5 = NewStrip(this, QStringLiteral("Label5"), QRect(2, 128, 190, 2), frame);

    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setGeometry(2, 2, 190, 126);
    QLinearGradient panelGradient(0, 0, 0, 1);
    // In object coordinates 0 to 1 spans the painted area, so the gradient needs no height in
    // pixels.
    panelGradient.setCoordinateMode(QGradient::ObjectMode);
    panelGradient.setColorAt(0, palette().color(QPalette::Light));
    panelGradient.setColorAt(1, palette().color(QPalette::Window));
    Fill(RzPanel1, panelGradient);

    Label6 =
        NewStrip(RzPanel1, QStringLiteral("Label6"), QRect(0, 0, 190, 2), QColor(26, 146, 255));

    RzBackground2 = new TGradientStrip(QColor(0, 103, 196), Qt::white, RzPanel1);
    RzBackground2->setObjectName(QStringLiteral("RzBackground2"));
    RzBackground2->setGeometry(0, 2, 190, 24);

    // Created after RzBackground2, so it stacks above that sibling and gets the presses on its own
    // area.
    RzToolButton1 = new QToolButton(RzPanel1);
    RzToolButton1->setObjectName(QStringLiteral("RzToolButton1"));
    RzToolButton1->setGeometry(169, 5, 14, 15);
    RzToolButton1->setAutoRaise(true);
    RzToolButton1->setIconSize(QSize(8, 8));
    RzToolButton1->setIcon(QIcon(QPixmap::fromImage(CloseMark::Image())));

    Label1 = new QLabel(FromAnsi(kListCaption), RzPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 26, 190, 61);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    RzButton1 = new QPushButton(FromAnsi(kRegisterCaption), RzPanel1);
    RzButton1->setObjectName(QStringLiteral("RzButton1"));
    RzButton1->setGeometry(56, 93, 95, 25);
    // Enabled by FormCreate once an IDE is found; a failed start leaves it off.
    RzButton1->setEnabled(false);

    connect(RzBackground2, &TGradientStrip::MouseDown, this,
            Guard([this] { RzBackground2MouseDown(); }));
    connect(RzToolButton1, &QToolButton::clicked, this, Guard([this] { RzToolButton1Click(); }));
    connect(RzButton1, &QPushButton::clicked, this, Guard([this] { RzButton1Click(); }));

    if (const QScreen* desktop = screen()) {
        // On a 1920 x 1080 desktop the centre (959, 539) less the window's own (96, 64) puts the
        // corner at (863, 475).
        move(desktop->virtualGeometry().center() - rect().center());
    }
}

void TForm1::FormCreate() {
    FRegistry = std::make_unique<TRegistry>();
    FRegistration = std::make_unique<TExpertsRegistration>(*FRegistry, FLibraryFolder);
    FFoundList.clear();
    std::string caption = kListCaption;
    for (const TIdeRelease& ide : KnownIdes) {
        if (!FRegistration->IsFound(ide)) {
            continue;
        }
        caption += kListIndent + std::string(ide.Name);
        Label1->setText(FromAnsi(caption));
        FFoundList.push_back(&ide);
        // One registered IDE is enough to turn the button to removal, and a press then removes the
        // value from every IDE found.
        if (FRegistration->IsRegistered(ide)) {
            ShowRegistered(true);
        }
    }
    RzButton1->setEnabled(!FFoundList.empty());
}

void TForm1::RzButton1Click() {
    const bool registering = !FRegistered;
    // Passing false for skipDone writes even to IDEs already registered, which replaces a path
    // into another folder, and leaves Unchanged empty.
    const TRegistrationOutcome outcome = FRegistration->Apply(FFoundList, registering, false);
    // If every library was missing, nothing was registered and the button keeps offering
    // registration. An exception from Apply skips this step, leaving the toggle as it was.
    if (!registering || !outcome.Changed.empty()) {
        ShowRegistered(registering);
    }
    MessageBoxA(this, outcome.Text().c_str(), kBoxCaption,
                MB_OK | (outcome.Missing.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void TForm1::ShowRegistered(bool registered) {
    FRegistered = registered;
    RzButton1->setText(FromAnsi(registered ? kRemoveCaption : kRegisterCaption));
}

void TForm1::RzBackground2MouseDown() {
    // The strip stands in for the title bar: the window system runs the move.
    if (QWindow* window = windowHandle()) {
        window->startSystemMove();
    }
}

void TForm1::RzToolButton1Click() {
    close();
}

void TForm1::FormClose() {
    // FRegistration borrows the registry, so it goes first.
    FRegistration.reset();
    FRegistry.reset();
    FFoundList.clear();
}

// The close() in RzToolButton1Click arrives here too, as does a close request from the window
// system.
void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}
