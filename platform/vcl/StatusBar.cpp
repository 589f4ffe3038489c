#include "platform/vcl/StatusBar.h"

#include "platform/winapi/CodePage.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

void TStatusBar::AddPanel(const std::string& text, int width) {
    auto* panel = new QLabel(FromAnsi(text), this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setFixedWidth(width);
    addWidget(panel);
    FPanels.push_back(panel);
}
