// The ekyc-sandbox process under attack from other loopback addresses while one customer runs whole
// journeys from 127.0.0.1: slow connections that send a byte a second and never finish their head,
// and uploads that declare 30 MB to a public path and to an upload path without a token. The
// customer's latency and the process's peak memory must stay within bounds.
#include "customer_journey.h"
#include "sandbox_harness.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Instrumented code is several times slower on two busy cores: a smaller attack of the same shape.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

struct AttackSize {
    int slow;
    int slowAddresses;
    int uploads;
    int uploadAddresses;
};

// Over every path's own limit and under the largest body the server takes at all, so that only the
// path's own limit, checked before the body is read, keeps it out of memory.
constexpr std::size_t declaredUpload = 30 * 1024 * 1024;

std::string uploadHead(bool publicPath)
{
    const std::string path =
        publicPath ? "/user-api/lead-auth/public/api/register" : "/user-api/lead-auth/private/api/pid/front";
    const std::string type = publicPath ? "application/json" : "multipart/form-data; boundary=b";
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nclientId: MOBILE_KMW/android\r\nchannel: SDK\r\n" +
           "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(declaredUpload) + "\r\n\r\n";
}

// The attack, on one thread of its own. A connection the sandbox ends is opened again at the next
// tick, so the attack keeps its size for as long as it runs.
class Attackers {
public:
    Attackers(int port, AttackSize size) : m_port(port)
    {
        for (int i = 0; i < size.slow; ++i) {
            m_slots.push_back({-1, false, false, "127.0.0." + std::to_string(2 + i % size.slowAddresses), 0, {}});
        }
        for (int i = 0; i < size.uploads; ++i) {
            m_slots.push_back({-1,
                               true,
                               i % 2 == 0,
                               "127.0.0." + std::to_string(2 + size.slowAddresses + i % size.uploadAddresses),
                               0,
                               {}});
        }
        m_thread = std::thread([this] { run(); });
    }
    ~Attackers()
    {
        m_stop = true;
        m_thread.join();
        for (auto &slot : m_slots) {
            end(slot);
        }
    }

    long slowOpened() const { return m_slowOpened; }
    long slowEnded() const { return m_slowEnded; }
    long uploadsOpened() const { return m_uploadsOpened; }
    long uploadsEnded() const { return m_uploadsEnded; }
    long uploadsAnswered413() const { return m_uploads413; }

private:
    struct Slot {
        int socket;
        bool upload;
        bool publicPath; // an upload to a public path, else to an upload path without a token
        std::string from;
        std::size_t sent;
        std::string answer;
    };
    using Clock = std::chrono::steady_clock;

    void open(Slot &slot)
    {
        slot.socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, slot.from.c_str(), &source.sin_addr);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(m_port));
        inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
        if (bind(slot.socket, reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0 ||
            connect(slot.socket, reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0) {
            end(slot);
            return;
        }
        fcntl(slot.socket, F_SETFL, fcntl(slot.socket, F_GETFL) | O_NONBLOCK);
        slot.sent = 0;
        slot.answer.clear();
        const std::string first = slot.upload ? uploadHead(slot.publicPath)
                                              : std::string("GET /tutorial HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        ::send(slot.socket, first.data(), first.size(), MSG_NOSIGNAL);
        ++(slot.upload ? m_uploadsOpened : m_slowOpened);
    }

    void end(Slot &slot)
    {
        if (slot.socket >= 0) {
            close(slot.socket);
            slot.socket = -1;
        }
    }

    void ended(Slot &slot)
    {
        if (slot.upload) {
            ++m_uploadsEnded;
            if (slot.answer.rfind("HTTP/1.1 413", 0) == 0) {
                ++m_uploads413;
            }
        } else {
            ++m_slowEnded;
        }
        end(slot);
    }

    void run()
    {
        static const std::vector<char> zeros(64 * 1024, '\0');
        auto nextSlowTick = Clock::now();
        auto nextUploadTick = Clock::now();
        std::vector<pollfd> watched;
        std::vector<Slot *> watchedSlots;
        while (!m_stop) {
            const auto now = Clock::now();
            const bool slowTick = now >= nextSlowTick;
            const bool uploadTick = now >= nextUploadTick;
            for (auto &slot : m_slots) {
                if (slot.upload ? uploadTick : slowTick) {
                    if (slot.socket < 0) {
                        open(slot);
                    } else if (!slot.upload) {
                        ::send(slot.socket, "a", 1, MSG_NOSIGNAL);
                    }
                }
            }
            if (slowTick) {
                nextSlowTick = now + 1s;
            }
            if (uploadTick) {
                nextUploadTick = now + 250ms;
            }
            watched.clear();
            watchedSlots.clear();
            for (auto &slot : m_slots) {
                if (slot.socket >= 0) {
                    const bool more = slot.upload && slot.sent < declaredUpload;
                    watched.push_back({slot.socket, static_cast<short>(POLLIN | (more ? POLLOUT : 0)), 0});
                    watchedSlots.push_back(&slot);
                }
            }
            poll(watched.data(), watched.size(), 50);
            for (std::size_t i = 0; i < watched.size(); ++i) {
                Slot &slot = *watchedSlots[i];
                if (watched[i].revents & POLLIN) {
                    char buffer[4096];
                    const ssize_t got = recv(slot.socket, buffer, sizeof buffer, 0);
                    if (got <= 0) {
                        ended(slot);
                        continue;
                    }
                    slot.answer.append(buffer, static_cast<std::size_t>(std::min<ssize_t>(got, 64)));
                } else if (watched[i].revents & (POLLERR | POLLHUP)) {
                    ended(slot);
                    continue;
                }
                if (slot.socket >= 0 && (watched[i].revents & POLLOUT)) {
                    const std::size_t chunk = std::min(zeros.size(), declaredUpload - slot.sent);
                    const ssize_t sent = ::send(slot.socket, zeros.data(), chunk, MSG_NOSIGNAL);
                    if (sent > 0) {
                        slot.sent += static_cast<std::size_t>(sent);
                    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                        ended(slot);
                    }
                }
            }
        }
    }

    const int m_port;
    std::vector<Slot> m_slots;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_slowOpened{0};
    std::atomic<long> m_slowEnded{0};
    std::atomic<long> m_uploadsOpened{0};
    std::atomic<long> m_uploadsEnded{0};
    std::atomic<long> m_uploads413{0};
    std::thread m_thread;
};

long statusKilobytes(qint64 pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

} // namespace

class TestSandboxHostileClients : public QObject {
    Q_OBJECT

private slots:
    void journeysStayFastAndMemoryBounded();
};

void TestSandboxHostileClients::journeysStayFastAndMemoryBounded()
{
    const AttackSize size = sanitized ? AttackSize{300, 3, 16, 2} : AttackSize{1000, 4, 50, 5};
    const int minimumJourneys = sanitized ? 4 : 10;
    int journeys = 0;
    const int threads = sanitized ? 32 : 256;
    const int perAddress = sanitized ? 4 : 16;

    // Both ends of every connection live on this machine: this process and the sandbox each hold one.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t needed = static_cast<rlim_t>(size.slow + size.uploads + threads + 256);
    if (files.rlim_cur < needed) {
        if (files.rlim_max < needed) {
            QSKIP("the open-file limit is too low for the attack");
        }
        files.rlim_cur = needed;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    QTemporaryDir dir;
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    if (sanitized) {
        // The sanitizer keeps freed memory aside to catch late uses; its own share is not the
        // sandbox's, so keep it small enough not to be taken for it.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":quarantine_size_mb=16");
        process.setProcessEnvironment(environment);
    }
    QString said;
    const int port =
        startSandboxProcess(process, EKYC_SANDBOX_EXECUTABLE,
                            {"--port", "0", "--db", dir.filePath("hostile.db"), "--threads", QString::number(threads),
                             "--connections-per-address", QString::number(perAddress),
                             // The journeys, all from 127.0.0.1, text two codes each.
                             "--sms-per-address", "1000000"},
                            said);
    QVERIFY2(port > 0, qPrintable(said));
    const long idleKilobytes = statusKilobytes(process.processId(), "VmRSS");

    sandbox::Tally tally;
    long slowEnded = 0;
    long uploadsEnded = 0;
    {
        Attackers attack(port, size);
        QTRY_VERIFY_WITH_TIMEOUT(attack.slowOpened() >= size.slow && attack.uploadsOpened() >= size.uploads, 30000);
        // A request that waits for a worker behind the attack fails its journey in seconds rather
        // than after the default minute. The journeys go on for a few of the attack's rounds.
        sandbox::Customer customer(port, tally, std::chrono::seconds(5));
        const auto started = std::chrono::steady_clock::now();
        for (int j = 1; j <= minimumJourneys || std::chrono::steady_clock::now() - started < 3s; ++j) {
            QVERIFY2(customer.journey(j), tally.firstFailure.c_str());
            journeys = j;
        }
        slowEnded = attack.slowEnded();
        uploadsEnded = attack.uploadsEnded();
        qInfo("attack: %ld slow connections opened, %ld ended by the sandbox; %ld uploads opened, %ld ended, %ld "
              "of them with 413 read before the reset",
              attack.slowOpened(), slowEnded, attack.uploadsOpened(), uploadsEnded, attack.uploadsAnswered413());
    }
    const long peakKilobytes = statusKilobytes(process.processId(), "VmHWM");

    std::vector<double> latencies = tally.latenciesMs;
    const double p50 = sandbox::percentile(latencies, 0.50);
    const double p99 = sandbox::percentile(latencies, 0.99);
    const double slowest = sandbox::percentile(latencies, 1.0);
    qInfo("%d journeys, %ld requests: p50 %.1f ms, p99 %.1f ms, max %.1f ms; sandbox memory %ld MB idle, %ld MB "
          "at its peak",
          journeys, tally.requests.load(), p50, p99, slowest, idleKilobytes / 1024, peakKilobytes / 1024);
    QVERIFY2(p99 < 1000.0, qPrintable(QString("p99 %1 ms").arg(p99)));
    QVERIFY(peakKilobytes > 0);
    QVERIFY2(peakKilobytes < 300 * 1024, qPrintable(QString("peak %1 MB").arg(peakKilobytes / 1024)));
    // The sandbox ended the attack's connections instead of serving them to the end: the slow ones
    // beyond each address's share at once, and every upload from its head.
    QVERIFY(slowEnded >= size.slow - size.slowAddresses * perAddress);
    QVERIFY(uploadsEnded >= size.uploads);

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSandboxHostileClients)
#include "tst_sandbox_hostile_clients.moc"
