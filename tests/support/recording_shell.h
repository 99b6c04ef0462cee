#pragma once

#include "foundation/host_channel.h"
#include "shell/dialog_service.h"
#include "shell/navigator.h"

#include <QList>
#include <QString>

namespace ekyc {

// A navigator that only records what the flow asked of it.
class RecordingNavigator final : public Navigator {
public:
    enum class Move { Open, Replace, Close, CloseToFirst, CloseModule };
    struct Step {
        Move move;
        std::optional<Route> route;
        bool operator==(const Step &) const = default;
    };

    void open(const Route &route) override { steps.append({Move::Open, route}); }
    void replace(const Route &route) override { steps.append({Move::Replace, route}); }
    void close() override { steps.append({Move::Close, std::nullopt}); }
    void closeToFirst() override { steps.append({Move::CloseToFirst, std::nullopt}); }
    void closeModule() override { steps.append({Move::CloseModule, std::nullopt}); }

    QList<Step> steps;
};
char *toString(const RecordingNavigator::Step &step);

// Keeps every alert shown; a test presses a button by its title.
class RecordingDialogs final : public DialogService {
public:
    void showAlert(AlertDialog dialog) override { shown.append(std::move(dialog)); }
    // Presses `title` on the last dialog shown; fails the test when there is no such button.
    void press(const QString &title);

    QList<AlertDialog> shown;
};

// A host that records the events it receives, or fails every call like an absent host.
class RecordingHostChannel final : public HostChannel {
public:
    void invoke(const QString &method, const QString &argument) override;

    bool failing = false;
    QList<std::pair<QString, QString>> events;
};

} // namespace ekyc
