/*
 * Hands out indexes by appending; nothing is removed, so an index stays valid.
 */
#include "platform/vcl/ImageList.h"

int TImageList::Add(const QIcon& icon) {
    if (icon.isNull()) {
        return -1;
    }
    FImages.push_back(icon);
    return Count() - 1;
}

QIcon TImageList::Image(int index) const {
    return index >= 0 && index < Count() ? FImages[index] : QIcon();
}
