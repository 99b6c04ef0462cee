#pragma once

#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/device_info.h"
#include "apis/failure_reporter.h"
#include "ekyc/key_value_store.h"
#include "ekyc/module_settings.h"
#include "helpers/toast_helper.h"
#include "support/recording_server.h"

#include <QList>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include <QCoroTask>

#include <optional>

namespace ekyc {

// How a task ended. QCoro::waitFor() never returns when the task throws, so tests wait on
// this instead.
template <typename T> struct TaskOutcome {
    std::optional<T> value;
    QString error;            // the ApiError's message, empty on success
    bool decodeError = false; // the error was a DecodeError
};

namespace api_test_detail {
template <typename T> QCoro::Task<TaskOutcome<T>> catchOutcome(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const DecodeError &error) {
        outcome.error = error.message();
        outcome.decodeError = true;
    } catch (const ApiError &error) {
        outcome.error = error.message();
    } catch (const std::exception &error) {
        // Callers catch ApiError only; anything else would escape them.
        outcome.error = QStringLiteral("not an ApiError: ") + QString::fromUtf8(error.what());
        QTest::qFail(qPrintable(outcome.error), __FILE__, __LINE__);
    }
    co_return outcome;
}
} // namespace api_test_detail

// Runs the event loop (and with it the RecordingServer) until the task ends. A failure that is
// not an ApiError fails the running test.
template <typename T> TaskOutcome<T> outcomeOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(api_test_detail::catchOutcome(std::move(task)));
}

class FakeDeviceInfo final : public DeviceInfo {
public:
    std::optional<QString> deviceIdentifier() override
    {
        ++lookups;
        return identifier;
    }

    std::optional<QString> identifier;
    int lookups = 0;
};

// A memory store that can be told to fail like an unreadable or unwritable host store.
class ApiTestStore final : public KeyValueStore {
public:
    std::optional<QString> read(const QString &key) const override
    {
        if (failReads)
            throw StoreError("the test store refuses reads");
        return m_values.read(key);
    }
    void write(const QString &key, const QString &value) override
    {
        if (failWrites)
            throw StoreError("the test store refuses writes");
        m_values.write(key, value);
    }

    bool failReads = false;
    bool failWrites = false;

private:
    MemoryKeyValueStore m_values;
};

// Collects every line logged while it lives, with the transport's debug lines switched on.
class LogCapture {
public:
    struct Line {
        QString category;
        QString message;
    };

    LogCapture()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("ekyc.api.debug=true"));
        m_previous = qInstallMessageHandler(capture);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    static const QList<Line> &lines() { return s_lines; }
    static QStringList apiLines()
    {
        QStringList messages;
        for (const Line &line : std::as_const(s_lines)) {
            if (line.category == u"ekyc.api")
                messages << line.message;
        }
        return messages;
    }

private:
    static void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        s_lines.append({QString::fromLatin1(context.category), message});
    }

    static inline QList<Line> s_lines;
    QtMessageHandler m_previous = nullptr;
};

struct ShownToast {
    QString message;
    bool isError;
    friend bool operator==(const ShownToast &, const ShownToast &) = default;
};

// The transport wired to a loopback RecordingServer, with every collaborator observable.
struct ApiFixture {
    ApiFixture()
    {
        network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        settings.baseUrl = server.baseUrl();
    }

    QList<ShownToast> toastsShown() const
    {
        QList<ShownToast> shown;
        for (const QList<QVariant> &toast : toastSpy)
            shown.append({toast.at(0).toString(), toast.at(1).toBool()});
        return shown;
    }

    RecordingServer server;
    QNetworkAccessManager network;
    ApiTestStore store;
    FakeDeviceInfo deviceInfo;
    ToastHelper toasts;
    QSignalSpy toastSpy{&toasts, &ToastHelper::toastRequested};
    FailureReporter reporter{toasts};
    ModuleSettings settings;
    ApiHelper api{network, store, deviceInfo, reporter, settings};
};

inline char *toString(const ShownToast &toast)
{
    return QTest::toString(QStringLiteral("%1 (%2)").arg(toast.message, toast.isError ? u"error" : u"normal"));
}

} // namespace ekyc
