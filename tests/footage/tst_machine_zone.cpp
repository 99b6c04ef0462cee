#include "machine_zone.h"

#include <QTest>

using namespace ekyc;

class TestMachineZone : public QObject {
    Q_OBJECT

private slots:
    void writesTheZoneOfEachFormat_data();
    void writesTheZoneOfEachFormat();
    void writesVietnameseNamesWithoutMarks_data();
    void writesVietnameseNamesWithoutMarks();
};

void TestMachineZone::writesTheZoneOfEachFormat_data()
{
    QTest::addColumn<bool>("isPassport");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("optionalData");
    QTest::addColumn<QStringList>("lines");

    // The specimens of ICAO Doc 9303, whose check digits a reader verifies.
    QTest::newRow("card (TD1)") << false << "I<"
                                << "D23145890"
                                << ""
                                << QStringList{"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                                               "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"};
    QTest::newRow("passport (TD3)") << true << "P<"
                                    << "L898902C3"
                                    << "ZE184226B"
                                    << QStringList{"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                                   "L898902C36UTO7408122F1204159ZE184226B<<<<<10"};
}

void TestMachineZone::writesTheZoneOfEachFormat()
{
    QFETCH(bool, isPassport);
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, optionalData);
    QFETCH(QStringList, lines);
    const machine_zone::Holder holder{"Eriksson", "Anna Maria", QDate(1974, 8, 12), u'F', "UTO"};
    const machine_zone::Document document{type, "UTO", number, QDate(2012, 4, 15), optionalData};
    QCOMPARE(isPassport ? machine_zone::passport(document, holder) : machine_zone::card(document, holder), lines);
}

void TestMachineZone::writesVietnameseNamesWithoutMarks_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenNames");
    QTest::addColumn<QString>("written");

    QTest::newRow("tones and hooks") << "NGUYỄN"
                                     << "VĂN AN"
                                     << "NGUYEN<<VAN<AN";
    QTest::newRow("small letters") << "Trần"
                                   << "Thị Bích Ngọc"
                                   << "TRAN<<THI<BICH<NGOC";
    // Đ's stroke is no mark that decomposition takes off.
    QTest::newRow("đ") << "Đặng"
                       << "Đức đạt"
                       << "DANG<<DUC<DAT";
    QTest::newRow("two marks on a letter") << "Phạm"
                                           << "Thị Ổ Ứng"
                                           << "PHAM<<THI<O<UNG";
    QTest::newRow("cut to the line") << "Tôn Thất"
                                     << "Hoàng Phương Thảo Nguyên"
                                     << "TON<THAT<<HOANG<PHUONG<THAO<NG";
}

void TestMachineZone::writesVietnameseNamesWithoutMarks()
{
    QFETCH(QString, surname);
    QFETCH(QString, givenNames);
    QFETCH(QString, written);
    const machine_zone::Holder holder{surname, givenNames, QDate(1990, 8, 15), u'M', "VNM"};
    const QStringList lines =
        machine_zone::card({"ID", "VNM", "123456789", QDate(2030, 8, 15), "079123456789"}, holder);
    QCOMPARE(lines.value(2), written.leftJustified(30, u'<'));
}

QTEST_APPLESS_MAIN(TestMachineZone)
#include "tst_machine_zone.moc"
