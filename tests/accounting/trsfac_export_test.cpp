// The layouts of the four export files on single entries, and their file writing.
#include "accounting/trsfac_export.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace acc = kv::accounting;

namespace {

// Builds an entry dated 15 March 2024, with tri and dte holding the same day in two forms. A test
// that needs another day must change the form its layout uses, as the Sam cases do with tri.
acc::JournalEntry entry(const QString& cpt, double mon, const QString& cod,
                        const QString& lib = QStringLiteral("FACTURE N° 001234/CLINIQUE SUD"),
                        const QString& dech = QStringLiteral("14/04/2024"), int pie = 42) {
    acc::JournalEntry e;
    e.pie = pie;
    e.mvt = 1;
    e.tri = QStringLiteral("20240315");
    e.dte = QStringLiteral("15/03/2024");
    e.dech = dech;
    e.cpt = cpt;
    e.mon = mon;
    e.cod = cod;
    e.lib = lib;
    return e;
}

// Takes the last line because a layout can start with a heading, as Sage does with "ECRITURES". An
// empty file gives an empty string.
QString line(acc::Package p, const acc::JournalEntry& e, const QString& nomSte = QString()) {
    const QStringList lines = acc::file_lines(p, acc::staging_rows(p, {e}, nomSte));
    return lines.isEmpty() ? QString() : lines.last();
}

TEST(TrsfacExport, AmountTexts) {
    struct Case {
        qint64 cents;
        const char* text;
    } cases[] = {{0, "0,00"}, {5, "0,05"}, {50, "0,50"}, {1200, "12,00"}, {123450, "1234,50"}, {-1234, "-12,34"}, {-5, "-0,05"}};
    // For -5 cents the whole part is 0 and carries no sign, so "-0,05" checks that the minus is
    // kept separately.
    for (const Case& c : cases) EXPECT_EQ(acc::comma_amount(c.cents), QLatin1String(c.text));
    // The width counts the digits before the point: 10 gives ten digits, then ".50". In the next
    // cases eight digits exceed a width of 7 and stay whole, and the minus stands before the seven
    // digits.
    EXPECT_EQ(acc::zero_padded_amount(1234.5, 10, QLatin1Char('.')), "0000001234.50");
    EXPECT_EQ(acc::zero_padded_amount(12345678.9, 7, QLatin1Char('.')), "12345678.90");
    EXPECT_EQ(acc::zero_padded_amount(-12.5, 7, QLatin1Char('.')), "-0000012.50");
}

TEST(TrsfacExport, CielLinesOfTheWorkedExampleAndItsEdges) {
    // The third field, 001234, comes from the label and not from piece 42, which is written as
    // 00042. The label is cut to 25 characters and the amount is padded to 15.
    EXPECT_EQ(line(acc::Package::Ciel, entry("411000123", 1234.5, "D")),
              "VE    ;150324;001234;00042   ;411000123;1234,50        ;1     ;FACTURE N° 001234/CLINIQU");
    // Long account cut to nine, piece above 99999 whole, other sense "-1", short label unpadded.
    EXPECT_EQ(line(acc::Package::Ciel, entry("4110001234567", 0.05, "X", "FACTURE N° 000007/AB", "", 123456)),
              "VE    ;150324;000007;123456   ;411000123;0,05           ;-1    ;FACTURE N° 000007/AB");
    // Sixteen characters are more than the amount field of 15, and the amount is written whole.
    EXPECT_EQ(line(acc::Package::Ciel, entry("7", 1234567890123.0, "C")).section(QLatin1Char(';'), 5, 5),
              "1234567890123,00");
    const auto rows = acc::staging_rows(acc::Package::Ciel, {entry("1", 1, "D", "X", "")});
    EXPECT_EQ(rows[0].value(3), "20240315");  // no due date: the entry date
    EXPECT_EQ(rows[0].value(12), "O");
    // The entry of sense "X" counts in neither total, so the sums stay 10 and 4.
    const acc::Totals t = acc::staging_totals(
        acc::Package::Ciel, acc::staging_rows(acc::Package::Ciel, {entry("1", 10, "D"), entry("2", 4, "C"), entry("3", 1, "X")}));
    EXPECT_DOUBLE_EQ(t.debit, 10);
    EXPECT_DOUBLE_EQ(t.credit, 4);
}

TEST(TrsfacExport, CcmxLinesOfTheWorkedExampleAndItsEdges) {
    EXPECT_EQ(line(acc::Package::Ccmx, entry("411000123", 1234.5, "D", "FACTURE 001234/CLINIQUE SUD")),
              "VT15032024     411000123D0001234.50FACTURE 001234/CLINIQUE SUD   14042024");
    // The 37 spaces are 29 that fill the label to 30 characters and 8 in place of the due date,
    // which an empty mask leaves blank.
    EXPECT_EQ(line(acc::Package::Ccmx, entry("707", 0, "C", "A", "__/__/____")),
              QStringLiteral("VT15032024     707      C0000000.00A") + QString(37, QLatin1Char(' ')));
    // Neither the account of twelve characters nor the amount with eight digits is cut, so the
    // columns after them move to the right.
    EXPECT_EQ(line(acc::Package::Ccmx, entry("CLIENT000123", 12345678.9, "D", "A", "")),
              QStringLiteral("VT15032024     CLIENT000123D12345678.90A") + QString(37, QLatin1Char(' ')));
}

TEST(TrsfacExport, SageLinesOfTheWorkedExampleAndItsEdges) {
    // The account 707021000 is cut to eight characters, while 4110001234 below stays whole. The
    // first quoted field is the start of the label up to six characters, followed by a space.
    EXPECT_EQ(line(acc::Package::Sage, entry("707021000", 1234.5, "C", "000123/CENTRE MEDICAL")),
              QStringLiteral("\t") + QString(13, QLatin1Char(' ')) +
                  "15/03/2024 V 70702100 \"000123 \" \"000123/CENTRE MEDICAL         \" C 1234,50 E");
    // mid(14) skips the tab and the 13 spaces that open each entry line.
    EXPECT_EQ(line(acc::Package::Sage, entry("CLI", 0, "D", "0001")).mid(14),
              "15/03/2024 V CLI      \"0001 \" \"0001                          \" C 0,00 E");
    // A negative debit is a credit of its absolute value.
    EXPECT_EQ(line(acc::Package::Sage, entry("4110001234", -12.5, "D", "000123/X")).mid(14),
              "15/03/2024 V 4110001234 \"000123 \" \"000123/X                      \" C 12,50 E");
    // Without entries the file still has its heading and an empty line.
    const auto lines = acc::file_lines(acc::Package::Sage, {});
    EXPECT_EQ(lines, (QStringList{"ECRITURES", ""}));
}

TEST(TrsfacExport, SamLinesOfTheWorkedExamplesAndTheirEdges) {
    const QString lib = QStringLiteral("FACTURE N° 000123/CENTRE MEDIC");
    acc::JournalEntry credit = entry("707021000", 1234.5, "C", lib, "14/04/2021");
    credit.tri = QStringLiteral("20210315");
    // A credit fills the second amount column and leaves zeros in the first.
    EXPECT_EQ(line(acc::Package::Sam, credit),
              "VENTES210315210414000123       70702100                      0000000000,000000001234,50"
              "FACTURE N° 000123/CENTRE MEDIC");
    acc::JournalEntry debit = entry("CLIENTA", 1481.4, "D", lib, "14/04/2021");
    debit.tri = QStringLiteral("20210315");
    // A customer account goes to its own column, behind the general account 41100000.
    EXPECT_EQ(line(acc::Package::Sam, debit),
              "VENTES210315210414000123       41100000     CLIENTA          0000001481,400000000000,00"
              "FACTURE N° 000123/CENTRE MEDIC");
    // The company name is compared with its case: in capitals it gives the journal "VTE", in mixed
    // case "VENTES" remains.
    EXPECT_EQ(line(acc::Package::Sam, debit, QStringLiteral("TAMBRIX")).left(9), "VTE210315");
    EXPECT_EQ(line(acc::Package::Sam, debit, QStringLiteral("Tambrix")).left(6), "VENTES");
    // No due date: the entry date; a negative credit becomes a debit; long label cut to 35.
    acc::JournalEntry neg = entry("000042", -0.45, "C", QString(40, QLatin1Char('L')), "__/__/____");
    // The invoice number is cut from a fixed place in the label, whatever stands there, hence
    // "LLLLLL".
    EXPECT_EQ(line(acc::Package::Sam, neg),
              QStringLiteral("VENTES240315240315LLLLLL       000042") + QString(24, QLatin1Char(' ')) +
                  QStringLiteral("0000000000,450000000000,00") +
                  QString(35, QLatin1Char('L')));
}

TEST(TrsfacExport, FilesAreWindows1252WithCrLfAfterEveryLine) {
    // The degree sign is the single byte B0, and the empty last line gets its line end too.
    EXPECT_EQ(acc::export_file_bytes({QStringLiteral("N° 1"), QString()}), QByteArray("N\xB0 1\r\n\r\n"));
}

}  // namespace
