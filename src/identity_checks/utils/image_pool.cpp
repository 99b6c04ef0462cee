#include "identity_checks/utils/image_pool.h"

#include "identity_checks/utils/image_utils.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace ekyc {

ImagePool::ImagePool(std::size_t capacity) : m_capacity(capacity)
{
    if (capacity == 0)
        throw std::invalid_argument("a pool holds at least one image");
    m_images.reserve(capacity);
}

QImage &ImagePool::take(QSize size)
{
    // The last holder elsewhere let go with a release of the count (QImage's copies drop it in ordered atomics);
    // the fence makes its last reads of the pixels come before the writes that follow.
    const auto unheld = [](const QImage &image) { return image.isDetached(); };
    for (QImage &image : m_images)
        if (image.size() == size && unheld(image)) {
            std::atomic_thread_fence(std::memory_order_acquire);
            return image;
        }
    QImage fresh = ImageUtils::newAlignedImage(size);
    if (m_images.size() < m_capacity) {
        m_images.push_back(std::move(fresh));
        return m_images.back();
    }
    // A slot of another size goes first; when all are held elsewhere, their holders keep their copies.
    const auto spare = std::find_if(m_images.begin(), m_images.end(), unheld);
    QImage &slot = spare != m_images.end() ? *spare : m_images[m_next++ % m_capacity];
    slot = std::move(fresh);
    return slot;
}

} // namespace ekyc
