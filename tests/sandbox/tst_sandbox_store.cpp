// The database under the service: migrated on open, refused when newer, and all-or-nothing per
// unit of work.
#include "file_store.h"
#include "repository.h"
#include "support/file_modes.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace ekyc;

namespace {
int userVersion(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    sqlite3_step(statement);
    const int version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

void setUserVersion(const std::string &path, int version)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(version)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

sandbox::Lead lead(const std::string &pid, const std::string &phone)
{
    sandbox::Lead value;
    value.pid = pid;
    value.phone = phone;
    value.channel = "MOBILE_KMW/ios";
    return value;
}
} // namespace

class TestSandboxStore : public QObject {
    Q_OBJECT

private slots:
    void migratesOnceAndKeepsData();
    void refusesADatabaseFromANewerSandbox();
    void failedWorkLeavesNothingBehind();
    void reservationsAreUniqueByNumberAndByApplication();
    void customerDataIsOwnerOnly_data();
    void customerDataIsOwnerOnly();
};

void TestSandboxStore::migratesOnceAndKeepsData()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("store.db").toStdString();
    {
        sandbox::Repository repository(path);
        repository.inTransaction(
            [](sandbox::Repository &repo) { repo.insertLead(lead("012345678901", "0912345678")); });
    }
    const int migrated = userVersion(path);
    QVERIFY(migrated >= 2);
    sandbox::Repository reopened(path);
    QCOMPARE(userVersion(path), migrated);
    QVERIFY(reopened.inTransaction([](sandbox::Repository &repo) { return repo.leadByPid("012345678901"); }));
}

void TestSandboxStore::refusesADatabaseFromANewerSandbox()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("store.db").toStdString();
    {
        sandbox::Repository repository(path);
    }
    setUserVersion(path, 999);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, sandbox::Repository{path});
}

void TestSandboxStore::failedWorkLeavesNothingBehind()
{
    QTemporaryDir dir;
    sandbox::Repository repository(dir.filePath("store.db").toStdString());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, repository.inTransaction([](sandbox::Repository &repo) {
        repo.insertLead(lead("012345678902", "0912345679"));
        throw std::runtime_error("fails half-way");
    }));
    QVERIFY(!repository.inTransaction([](sandbox::Repository &repo) { return repo.leadByPid("012345678902"); }));
    // The same phone number cannot belong to two applications.
    repository.inTransaction([](sandbox::Repository &repo) { repo.insertLead(lead("012345678903", "0912345670")); });
    QVERIFY_THROWS_EXCEPTION(sandbox::ConstraintViolation, repository.inTransaction([](sandbox::Repository &repo) {
        repo.insertLead(lead("012345678904", "0912345670"));
    }));
}

void TestSandboxStore::reservationsAreUniqueByNumberAndByApplication()
{
    QTemporaryDir dir;
    sandbox::Repository repository(dir.filePath("store.db").toStdString());
    // Plain variables rather than a structured binding, which clang before 16 cannot capture.
    const auto leads = repository.inTransaction([](sandbox::Repository &repo) {
        return std::pair{repo.insertLead(lead("012345678905", "0912345671")),
                         repo.insertLead(lead("012345678906", "0912345672"))};
    });
    const std::int64_t first = leads.first;
    const std::int64_t second = leads.second;
    repository.inTransaction([&](sandbox::Repository &repo) { repo.reserve({"86868", first, "1", "2", 0, 0}); });
    QVERIFY_THROWS_EXCEPTION(sandbox::ConstraintViolation, repository.inTransaction([&](sandbox::Repository &repo) {
        repo.reserve({"86868", second, "1", "2", 0, 0});
    }));
    // A second number for the same application replaces the first.
    repository.inTransaction([&](sandbox::Repository &repo) { repo.reserve({"99999", first, "1", "2", 0, 0}); });
    repository.inTransaction([&](sandbox::Repository &repo) {
        QCOMPARE(repo.reservationOf(first)->accountNumber, std::string("99999"));
        QVERIFY(!repo.reservation("86868"));
    });
}

void TestSandboxStore::customerDataIsOwnerOnly_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 022") << 022;
}

// The database and the uploaded pictures hold customers' identities: no other local user may read
// them, whatever the umask, nor look into the folders made for them.
void TestSandboxStore::customerDataIsOwnerOnly()
{
    QFETCH(int, mask);
    QTemporaryDir dir;
    const QString database = dir.filePath("store.db");
    const QString files = dir.filePath("uploads/pictures");
    {
        const ProcessUmask umask(mask);
        sandbox::Repository repository(database.toStdString());
        repository.inTransaction(
            [](sandbox::Repository &repo) { repo.insertLead(lead("012345678907", "0912345673")); });
        // While it is open the write-ahead log and its index sit beside it.
        for (const QString &path : {database, database + "-wal", database + "-shm"})
            QVERIFY2(modeOf(path) == u"0600", qPrintable(path + ": " + modeOf(path)));

        const sandbox::FileStore store(files.toStdString());
        const QString picture = files + "/" + QString::fromStdString(store.save("\xff\xd8 picture \xff\xd9", ".jpg"));
        QCOMPARE(modeOf(picture), QStringLiteral("0600"));
        QCOMPARE(modeOf(files), QStringLiteral("0700"));
        QCOMPARE(modeOf(dir.filePath("uploads")), QStringLiteral("0700"));
    }

    // A database an earlier version left readable is closed when it is opened again.
    QVERIFY(
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    sandbox::Repository reopened(database.toStdString());
    QCOMPARE(modeOf(database), QStringLiteral("0600"));
}

QTEST_GUILESS_MAIN(TestSandboxStore)
#include "tst_sandbox_store.moc"
