// Two workstations invoicing the same day through the header write: each kept invoice has its
// own number, and the numbers of the invoices refused after their number was taken are given
// back, so the sequence has no gap.
#include "platform/db/db.h"
#include "tests/support/side_by_side.h"
#include "tests/support/support.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Two desks each writing `each` invoices of the date; the numbers they kept, every one given
// once and together the numbers from `first` on without a gap.
QStringList two_desks_invoicing(const Installation& inst, const QString& date, int each, int first) {
    const QStringList args = {inst.data(), date, QString::number(each)};
    const std::vector<QStringList> printed = run_side_by_side(QStringLiteral("kv_invoice_desk"), {args, args}, 1500, 300000);
    if (printed.size() != 2u) {
        ADD_FAILURE() << "the desks did not both end";
        return {};
    }
    const QStringList kept = printed[0] + printed[1];
    EXPECT_EQ(kept.size(), 2 * (each - each / 3));
    const QSet<QString> numbers(kept.begin(), kept.end());
    EXPECT_EQ(numbers.size(), kept.size());
    for (int i = first; i < first + kept.size(); ++i)
        EXPECT_TRUE(numbers.contains(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')))) << i;
    return kept;
}

TEST(InvoiceNumbers, TwoDesksInvoicingTheSameDayLeaveNoGap) {
    Installation inst;
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QStringList kept = two_desks_invoicing(inst, today, 60, 1);
    ASSERT_FALSE(kept.isEmpty());
    db::Database vente = inst.open(QStringLiteral("vente.mdb"));
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt(), kept.size());
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(distinct fac_no) from strface where fac_lg = 'ENT'")).toInt(),
              kept.size());
    // Each invoice with its placeholder line, none without.
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strfacl where fac_lg = '000'")).toInt(), kept.size());
    EXPECT_EQ(inst.open(QStringLiteral("numerotation_fac.mdb"))
                  .scalar(QStringLiteral("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ?"),
                          {QString::number(QDate::currentDate().year())})
                  .toString(),
              QStringLiteral("%1").arg(kept.size(), 6, 10, QLatin1Char('0')));
}

// Two workstations taking the first invoice numbers of the new year on a company that has
// invoiced this year: both go on from this year's last number, none is found taken, none is
// given twice, and this year's counter stays where it was.
TEST(InvoiceNumbers, TwoDesksStartingTheNewYearGoOnFromThisYear) {
    Installation inst;
    const int year = QDate::currentDate().year();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const std::vector<QStringList> before =
        run_side_by_side(QStringLiteral("kv_invoice_desk"), {{inst.data(), today, QStringLiteral("3")}}, 200, 120000);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(before[0], (QStringList{"000001", "000002"}));  // the third refused, its number given back
    const QStringList kept = two_desks_invoicing(inst, QStringLiteral("04/01/%1").arg(year + 1), 30, 3);
    ASSERT_FALSE(kept.isEmpty());
    db::Database vente = inst.open(QStringLiteral("vente.mdb"));
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_aa = ?"),
                           {QString::number(year + 1)})
                  .toInt(),
              kept.size());
    const db::Database counter = inst.open(QStringLiteral("numerotation_fac.mdb"));
    const auto counterOf = [&](int y) {
        return counter.scalar(QStringLiteral("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ?"),
                              {QString::number(y)})
            .toString();
    };
    EXPECT_EQ(counterOf(year), "000002");
    EXPECT_EQ(counterOf(year + 1), QStringLiteral("%1").arg(kept.size() + 2, 6, 10, QLatin1Char('0')));
}

// Two workstations at the year's turn, one still dating its invoices 31 December, the other
// already 1 January: every number is taken after the highest either year has given, so no
// invoice is refused as existing, none is numbered twice, and the sequence has no gap.
TEST(InvoiceNumbers, TwoDesksOnEitherSideOfTheYearsTurnShareOneSequence) {
    Installation inst;
    const int year = QDate::currentDate().year();
    const int each = 30;
    const std::vector<QStringList> printed = run_side_by_side(
        QStringLiteral("kv_invoice_desk"),
        {{inst.data(), QStringLiteral("31/12/%1").arg(year), QString::number(each)},
         {inst.data(), QStringLiteral("01/01/%1").arg(year + 1), QString::number(each)}},
        1500, 300000);
    ASSERT_EQ(printed.size(), 2u);
    const int keptEach = each - each / 3;
    EXPECT_EQ(printed[0].size(), keptEach);  // none refused as "existe déjà"
    EXPECT_EQ(printed[1].size(), keptEach);
    const QStringList kept = printed[0] + printed[1];
    const QSet<QString> numbers(kept.begin(), kept.end());
    EXPECT_EQ(numbers.size(), kept.size());
    for (int i = 1; i <= kept.size(); ++i)
        EXPECT_TRUE(numbers.contains(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')))) << i;
    db::Database vente = inst.open(QStringLiteral("vente.mdb"));
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(distinct fac_no) from strface where fac_lg = 'ENT'")).toInt(),
              kept.size());
    for (const QStringList& desk : printed)
        for (int i = 1; i < desk.size(); ++i) EXPECT_LT(desk.at(i - 1), desk.at(i));
}

}  // namespace
}  // namespace kv::test
