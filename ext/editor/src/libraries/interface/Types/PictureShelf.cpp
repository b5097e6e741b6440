#include "Types/PictureShelf.h"

#include <QDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace Types {

PictureShelf::PictureShelf(QString folder)
    : m_folder(std::move(folder))
{ }

PictureShelf::~PictureShelf() = default;

Image* PictureShelf::take(QString const& name)
{
    if (!m_filled)
        fill();
    auto const found = m_pictures.find(name);
    if (found == m_pictures.end())
        return new Image(m_folder + name);
    // The pixmap adopts the decoded pixels: a picture in the pixmap's own format is not copied.
    auto* image = new Image(QPixmap::fromImage(std::move(found.value())));
    m_pictures.erase(found);
    return image;
}

void PictureShelf::fill()
{
    m_filled = true;
    QStringList const names = QDir(m_folder).entryList(QDir::Files);
    std::vector<QImage> decoded(std::size_t(names.size()));
    std::atomic<int> next {0};
    auto const work = [&] {
        for (int i = next++; i < names.size(); i = next++)
            decoded[std::size_t(i)] = QImage(m_folder + names.at(i));
    };
    int const helpers = std::clamp(QThread::idealThreadCount() - 1, 0, 7);
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers && i + 1 < names.size(); ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < names.size(); ++i) {
        if (!decoded[std::size_t(i)].isNull())
            m_pictures.insert(names.at(i), std::move(decoded[std::size_t(i)]));
    }
}

} // namespace Types
