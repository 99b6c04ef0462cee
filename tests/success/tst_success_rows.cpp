#include "helpers/toast_helper.h"
#include "success/success_links.h"
#include "success/success_rows.h"
#include "support/fake_camera.h"

#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

namespace {

const QColor text(0x1B, 0x1D, 0x1F);
const QColor green(0x00, 0xB7, 0x4F);
const QColor red(0xE1, 0x07, 0x00);

// A result with every text present; rows cut it down.
FinishResponseModel::Data fullResult()
{
    FinishResponseModel::Data result;
    result.fullName = QStringLiteral("NGUYỄN VĂN AN");
    result.accountNumber = QStringLiteral("868686");
    result.fee = QStringLiteral("1 100 000");
    result.van = QStringLiteral("9704000012");
    result.timeOfHolding = QStringLiteral("17:00 20/05/2024");
    result.zarUserName = QStringLiteral("an.nguyen_90");
    result.cardName = QStringLiteral("Thẻ ghi nợ quốc tế Sorvik Visa Debit");
    result.addressReceiveCard = QStringLiteral("Số 12 Hàng Bạc, Hoàn Kiếm");
    result.addressBranch = QStringLiteral("Sorvik Chi nhánh Hoàn Kiếm");
    return result;
}

// "name=value" per pair, "--" per separator: the box as the customer reads it.
QStringList shown(const QList<SuccessRow> &rows)
{
    QStringList lines;
    for (const SuccessRow &row : rows)
        lines.append(row.isSeparator ? QStringLiteral("--") : row.name + u'=' + row.value);
    return lines;
}

} // namespace

class SuccessRowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<FinishResponseModel::Data>("result");
        QTest::addColumn<QStringList>("lines");

        const FinishResponseModel::Data full = fullResult();
        QTest::newRow("every text present") << full
                                            << QStringList{"fullName=NGUYỄN VĂN AN",
                                                           "accountNumber=868686",
                                                           "fee=1 100 000 VND",
                                                           "van=9704000012",
                                                           "timeOfHolding=17:00 20/05/2024",
                                                           "--",
                                                           "zarUserName=an.nguyen_90",
                                                           "limit=100.000.000 VND/Tháng",
                                                           "cardName=Thẻ ghi nợ quốc tế Sorvik Visa Debit",
                                                           "--",
                                                           "addressReceiveCard=Số 12 Hàng Bạc, Hoàn Kiếm",
                                                           "addressBranch=Sorvik Chi nhánh Hoàn Kiếm"};

        QTest::newRow("nothing but name and number before the first separator")
            <<
            [] {
                FinishResponseModel::Data r = fullResult();
                r.fee.clear();
                r.van.clear();
                r.timeOfHolding.clear();
                return r;
            }()
            << QStringList{"fullName=NGUYỄN VĂN AN",
                           "accountNumber=868686",
                           "--",
                           "zarUserName=an.nguyen_90",
                           "limit=100.000.000 VND/Tháng",
                           "cardName=Thẻ ghi nợ quốc tế Sorvik Visa Debit",
                           "--",
                           "addressReceiveCard=Số 12 Hàng Bạc, Hoàn Kiếm",
                           "addressBranch=Sorvik Chi nhánh Hoàn Kiếm"};

        QTest::newRow("no card: not registered, no delivery address, the branch still compared")
            <<
            [] {
                FinishResponseModel::Data r = fullResult();
                r.cardName.clear();
                return r;
            }()
            << QStringList{"fullName=NGUYỄN VĂN AN",
                           "accountNumber=868686",
                           "fee=1 100 000 VND",
                           "van=9704000012",
                           "timeOfHolding=17:00 20/05/2024",
                           "--",
                           "zarUserName=an.nguyen_90",
                           "limit=100.000.000 VND/Tháng",
                           "cardName=Không đăng ký",
                           "--",
                           "addressBranch=Sorvik Chi nhánh Hoàn Kiếm"};

        QTest::newRow("a card without a delivery address")
            <<
            [] {
                FinishResponseModel::Data r = fullResult();
                r.addressReceiveCard.clear();
                return r;
            }()
            << QStringList{"fullName=NGUYỄN VĂN AN",
                           "accountNumber=868686",
                           "fee=1 100 000 VND",
                           "van=9704000012",
                           "timeOfHolding=17:00 20/05/2024",
                           "--",
                           "zarUserName=an.nguyen_90",
                           "limit=100.000.000 VND/Tháng",
                           "cardName=Thẻ ghi nợ quốc tế Sorvik Visa Debit",
                           "--",
                           "addressBranch=Sorvik Chi nhánh Hoàn Kiếm"};

        const auto withBranch = [](const QString &branch) {
            FinishResponseModel::Data r = fullResult();
            r.addressBranch = branch;
            return r;
        };
        const QStringList beforeAddresses{"fullName=NGUYỄN VĂN AN",
                                          "accountNumber=868686",
                                          "fee=1 100 000 VND",
                                          "van=9704000012",
                                          "timeOfHolding=17:00 20/05/2024",
                                          "--",
                                          "zarUserName=an.nguyen_90",
                                          "limit=100.000.000 VND/Tháng",
                                          "cardName=Thẻ ghi nợ quốc tế Sorvik Visa Debit",
                                          "--",
                                          "addressReceiveCard=Số 12 Hàng Bạc, Hoàn Kiếm"};
        QTest::newRow("branch equal to the delivery address")
            << withBranch(QStringLiteral("Số 12 Hàng Bạc, Hoàn Kiếm")) << beforeAddresses;
        QTest::newRow("branch equal but for letter case, Vietnamese letters too")
            << withBranch(QStringLiteral("SỐ 12 HÀNG BẠC, HOÀN KIẾM")) << beforeAddresses;
        QTest::newRow("branch with an extra blank is another text")
            << withBranch(QStringLiteral("Số 12 Hàng Bạc, Hoàn Kiếm "))
            << beforeAddresses + QStringList{"addressBranch=Số 12 Hàng Bạc, Hoàn Kiếm "};
        QTest::newRow("no branch") << withBranch(QString()) << beforeAddresses;

        QTest::newRow("an empty answer")
            << FinishResponseModel::Data{}
            << QStringList{"fullName=", "accountNumber=", "--", "limit=100.000.000 VND/Tháng", "cardName=Không đăng ký",
                           "--"};

        QTest::newRow("fee and user name shown as sent, without reformatting")
            <<
            [] {
                FinishResponseModel::Data r;
                r.fee = QStringLiteral("1100000.50");
                r.zarUserName = QStringLiteral(" khach ");
                return r;
            }()
            << QStringList{"fullName=",
                           "accountNumber=",
                           "fee=1100000.50 VND",
                           "--",
                           "zarUserName= khach ",
                           "limit=100.000.000 VND/Tháng",
                           "cardName=Không đăng ký",
                           "--"};
    }

    void rows()
    {
        QFETCH(FinishResponseModel::Data, result);
        QFETCH(QStringList, lines);
        QCOMPARE(shown(successRows(result)), lines);
    }

    void labelsAndColours()
    {
        const QList<SuccessRow> rows = successRows(fullResult());
        QList<SuccessRow> pairs = rows;
        pairs.removeIf([](const SuccessRow &row) { return row.isSeparator; });
        QStringList labels;
        QList<QColor> colours;
        for (const SuccessRow &row : pairs) {
            labels.append(row.label);
            colours.append(row.valueColor);
        }
        QCOMPARE(labels, (QStringList{"Họ và tên", "Số tài khoản", "Phí mở tài khoản", "Số tài khoản thu phí",
                                      "Giao dịch cần thanh toán trước ", "Tên đăng nhập SorvikORLUNE",
                                      "Hạn mức giao dịch", "Thẻ đăng ký", "Địa chỉ nhận thẻ", "Chi nhánh giao dịch"}));
        QCOMPARE(colours, (QList<QColor>{text, text, green, text, red, text, text, text, text, text}));
        // Every line can be found by its name.
        QStringList names;
        for (const SuccessRow &row : rows)
            names.append(row.name);
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    }

    void links_data()
    {
        QTest::addColumn<bool>("launchable");
        QTest::addColumn<bool>("tutorial"); // else the app link
        QTest::addColumn<QList<QUrl>>("launched");
        QTest::addColumn<QString>("toast"); // empty: none

        const QUrl guide(QStringLiteral("http://127.0.0.1:9000/svc/tutorial"));
        const QUrl app(QStringLiteral("https://apps.example/orlune"));
        QTest::newRow("guide opened") << true << true << QList<QUrl>{guide} << QString();
        QTest::newRow("guide cannot be opened")
            << false << true << QList<QUrl>{} << QStringLiteral("Lỗi không tìm thấy Đường dẫn");
        QTest::newRow("app opened") << true << false << QList<QUrl>{app} << QString();
        QTest::newRow("app cannot be opened")
            << false << false << QList<QUrl>{} << QStringLiteral("Lỗi không tìm thấy Sorvik ORLUNE");
    }

    void links()
    {
        QFETCH(bool, launchable);
        QFETCH(bool, tutorial);
        QFETCH(QList<QUrl>, launched);
        QFETCH(QString, toast);
        RecordingLinkOpener opener;
        opener.launchable = launchable;
        ToastHelper toasts;
        QSignalSpy shown(&toasts, &ToastHelper::toastRequested);
        SuccessLinks links({opener, toasts, QStringLiteral("http://127.0.0.1:9000/svc/"),
                            QUrl(QStringLiteral("https://apps.example/orlune"))});
        if (tutorial)
            links.openTutorial();
        else
            links.openAppDownload();
        QCOMPARE(opener.launched, launched);
        QCOMPARE(shown.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) {
            QCOMPARE(shown.first().at(0).toString(), toast);
            QCOMPARE(shown.first().at(1).toBool(), false); // a normal toast, not an error one
        }
    }
};

QTEST_GUILESS_MAIN(SuccessRowsTest)
#include "tst_success_rows.moc"
