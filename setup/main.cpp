// SetUpLsTools: registers the add-in with the Delphi IDEs of the current user.

#include <QApplication>

#include "platform/vcl/Forms.h"
#include "setup/FrmSetUp.h"
#include "setup/ProgramIcon.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Application->SetTitle("SetUpLsTools");
    QApplication::setWindowIcon(ProgramIcon::Icon());
    TForm1 form;
    form.show();
    return QApplication::exec();
}
