#pragma once
// A radio group as the UI class library has it: a captioned box of radio
// buttons, one per item, read and set by item index.

#include <QGroupBox>
#include <vector>

class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget* parent);

    // `caption` is ANSI.
    void AddItem(const char* caption);
    // -1 while no item is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return FItems.at(index); }

signals:
    // The item index changed, by the user or by SetItemIndex.
    void Clicked();

private:
    std::vector<QRadioButton*> FItems;
};
