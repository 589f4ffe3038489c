#pragma once
// A status bar of panels, each with a text: every panel keeps its width but
// the last, which stretches to the right edge as the native status bar
// stretches its last part.

#include <QStatusBar>
#include <string>
#include <vector>

class QLabel;

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Appends a panel after the others, from the left; it is the stretching
    // one until another follows, and never narrower than `width`.
    void AddPanel(const std::string& text, int width);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    QLabel* Panel(int index) const { return FPanels.at(index); }

private:
    std::vector<QLabel*> FPanels;
};
