#pragma once
// A list of images of one size that list views refer to by index.

#include <QIcon>
#include <QSize>
#include <vector>

class TImageList {
public:
    // The class library's default image size.
    static constexpr int DefaultSize = 16;

    int Count() const { return static_cast<int>(FImages.size()); }
    QSize Size() const { return {FWidth, FHeight}; }
    // Appends the image and returns its index; a null icon adds nothing and gives -1.
    int Add(const QIcon& icon);
    // A null icon for an index out of range.
    QIcon Image(int index) const;

private:
    int FWidth = DefaultSize;
    int FHeight = DefaultSize;
    std::vector<QIcon> FImages;
};
