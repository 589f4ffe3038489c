/*
 * Keeps radio buttons in FItems, where a button's position is its item index, and reduces their
 * toggled signals to one Clicked per change of choice.
 */
#include "addin/wizard/RadioGroup.h"

#include "platform/winapi/AnsiQString.h"

#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    // Installs itself as the box's layout, which AddItem needs from layout().
    new QVBoxLayout(this);
}

void TRadioGroup::AddItem(const char* caption) {
    auto* item = new QRadioButton(FromAnsi(caption), this);
    layout()->addWidget(item);
    FItems.push_back(item);
    // Only the item that becomes checked tells; the one left says nothing.
    connect(item, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            emit Clicked();
        }
    });
}

int TRadioGroup::ItemIndex() const {
    const auto checked = std::find_if(FItems.begin(), FItems.end(),
                                      [](QRadioButton* item) { return item->isChecked(); });
    return checked == FItems.end() ? -1 : static_cast<int>(checked - FItems.begin());
}

void TRadioGroup::SetItemIndex(int index) {
    // An index out of range, -1 included, leaves the choice unchanged.
    if (index >= 0 && index < static_cast<int>(FItems.size())) {
        FItems[index]->setChecked(true);
    }
}
