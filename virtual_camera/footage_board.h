#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace ekyc {

// The footage each camera entry shows, shared by the service and the cameras it opened, which switch to new
// footage as soon as it is set, and say when its first frame reached them.
class FootageBoard : public QObject {
    Q_OBJECT

public:
    explicit FootageBoard(std::array<QString, 2> footage) : m_footage(std::move(footage)) {}

    // Throws std::out_of_range for an entry other than 0 or 1.
    const QString &footage(int entry) const { return m_footage.at(std::size_t(entry)); }
    void setFootage(int entry, const QString &path)
    {
        m_footage.at(std::size_t(entry)) = path;
        Q_EMIT footageChanged(entry);
    }
    // An open camera of the entry delivered the first frame of footage set on it.
    void markShown(int entry) { Q_EMIT footageShown(entry); }

Q_SIGNALS:
    void footageChanged(int entry);
    // After setFootage: the camera's latest frame is of the new footage from now on.
    void footageShown(int entry);

private:
    std::array<QString, 2> m_footage;
};

} // namespace ekyc
