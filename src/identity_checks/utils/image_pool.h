#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <vector>

namespace ekyc {

// Pixel images kept for the next frames: the memory of a new image costs its page faults, about ten times the
// conversion that fills it. An image is handed out for writing only while the pool's own copy is its only one
// (QImage's implicit sharing counts the copies), so a picture still shown, uploaded or encoded elsewhere, on any
// thread, is left alone and the writer writes in place; while every kept image is held elsewhere the pool takes
// new memory. (Writing through bits() into a held image would not reach the holder either, as QImage copies it
// first, but that copy is the very allocation the pool saves.) One thread takes from a pool; the copies it hands
// on may go anywhere.
class ImagePool {
public:
    explicit ImagePool(std::size_t capacity = 3);

    // A pixel image of the size (rows aligned to 64 bytes) that nothing outside the pool holds, its pixels stale:
    // write every pixel, then hand out copies. Valid until the next take. Throws FrameError for a size QImage does
    // not take, as ImageUtils::newImage does.
    QImage &take(QSize size);

private:
    std::size_t m_capacity;
    std::vector<QImage> m_images;
    std::size_t m_next = 0; // the slot replaced when every image is still held elsewhere
};

} // namespace ekyc
