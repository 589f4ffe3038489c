#pragma once
// The installer's window: lists the Delphi IDEs found in the current user's
// registry and registers the add-in library in their "Experts" keys, or
// removes it again.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/winapi/InstallLayout.h"
#include "platform/winapi/Registry.h"
#include "setup/ExpertsRegistration.h"
#include "setup/KnownIdes.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TGradientStrip;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `libraryFolder` holds the add-in libraries, with the trailing "/".
    explicit TForm1(std::string libraryFolder = InstallLayout::LibraryFolder(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QFrame* RzPanel1;
    QLabel* Label6;
    TGradientStrip* RzBackground2;
    QToolButton* RzToolButton1;
    QLabel* Label1;
    QPushButton* RzButton1;

    void FormCreate();
    void RzButton1Click();
    void RzBackground2MouseDown();
    void RzToolButton1Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // The toggle's state, which its caption shows: "禁止" removes, "开启" registers.
    void ShowRegistered(bool registered);

    std::string FLibraryFolder;
    std::unique_ptr<TRegistry> FRegistry;
    std::unique_ptr<TExpertsRegistration> FRegistration;
    std::vector<const TIdeRelease*> FFoundList;
    bool FRegistered = false;
};
