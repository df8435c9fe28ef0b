// The one rule that keeps a text inside its printed column: a text the column holds stays one
// row in its size; a longer one is drawn smaller, then wrapped; a word that even the smallest
// size does not hold takes as many rows as it needs, each inside the column and at a size
// whose rows, one step apart, keep clear of each other; the rows printed are counted so that
// the next line can start under the last.
#include "platform/print/column_text.h"
#include "platform/print/printer.h"

#include <gtest/gtest.h>

namespace kv::print {
namespace {

struct ColumnCase {
    const char* name;
    QString text;
    double size, room, step, smallest;
    size_t rows;  // 0: more than one, as many as the word needs
};

TEST(ColumnText, EveryRowInsideItsColumnAndClearOfTheNextRow) {
    RecordingScope scope;
    Printer& p = scope.printer();
    p.setFontName(QStringLiteral("Arial"));
    const ColumnCase cases[] = {
        {"held at its size", QStringLiteral("L2026045871200AB0001"), 8, 3000, 200, 5, 1},
        {"held smaller", QStringLiteral("L2026045871200AB0001XYZ9876543"), 12, 2200, 200, 5, 1},
        // Thirty wide capitals at 12 points in a column of a confirmation: no size holds
        // them; rows 200 twips apart need a size below 12.
        {"wide capitals, rows 200 apart", QString(30, u'W'), 12, 2220, 200, 5, 0},
        // Rows of the table 300 twips apart hold 12 points.
        {"wide capitals, rows 300 apart", QString(30, u'W'), 12, 2220, 300, 5, 0},
        {"wide capitals in a narrow column", QString(13, u'W'), 8, 960, 150, 5, 0},
        {"wrapped at its blanks", QStringLiteral("TIGE FEMORALE CIMENTEE MODULAIRE MWX 125"), 10, 1400, 200, 8, 0},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        p.setFontSize(c.size);
        const std::vector<ColumnRow> rows = column_rows(p, c.room, {{c.text, {}}}, c.smallest, c.step);
        ASSERT_FALSE(rows.empty());
        if (c.rows > 0) EXPECT_EQ(rows.size(), c.rows);
        else EXPECT_GT(rows.size(), 1u);
        QString joined;
        for (const ColumnRow& r : rows) {
            joined += QString(r.text).remove(u' ');
            p.setFontSize(r.size);
            EXPECT_LE(p.textWidth(r.text), c.room) << r.text.toStdString();
            EXPECT_LE(r.size, c.size);
            if (rows.size() > 1) EXPECT_LE(p.textHeight(), c.step) << r.size;
        }
        p.setFontSize(c.size);
        EXPECT_EQ(joined, QString(c.text).remove(u' '));
        EXPECT_DOUBLE_EQ(p.fontSize(), c.size);
    }
    // Rows 300 apart keep the line's 12 points: the word is cut at the largest size that fits.
    p.setFontSize(12);
    for (const ColumnRow& r : column_rows(p, 2220, {{QString(30, u'W'), {}}}, 5, 300)) EXPECT_DOUBLE_EQ(r.size, 12);
}

TEST(ColumnText, PrintedRowsAreCountedAndStandOneStepApart) {
    RecordingScope scope;
    Printer& p = scope.printer();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    const int rows = print_column(p, 9000, 5650, 11300, QString(30, u'W'), 300);
    EXPECT_GE(rows, 2);
    std::vector<double> ys;
    for (const PrintOp& op : scope.recording().ops())
        if (op.kind == OpKind::Text) ys.push_back(op.y);
    ASSERT_EQ(static_cast<int>(ys.size()), rows);
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_DOUBLE_EQ(ys[i], 5650 + 300.0 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(p.fontSize(), 12);
    EXPECT_EQ(print_column(p, 9000, 5650, 11300, QString()), 0);
}

}  // namespace
}  // namespace kv::print
