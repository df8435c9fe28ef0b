#include "platform/ui/datagrid.h"
#include "tests/support/support.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace db = kv::db;
using kv::ui::DataGrid;

namespace {

// A small table in a new database: three articles with a code, a label of at most 10
// characters and a quantity.
class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = db::Database::create(dir_.filePath("grille.mdb"));
        db::TableDef t;
        t.name = "strtest";
        t.fields = {{"t_cod", db::FieldType::Text, 6, false, true},
                    {"t_lib", db::FieldType::Text, 10, true, false},
                    {"t_qte", db::FieldType::Double, 0, true, false}};
        db_.createTable(t);
        const QVariantList rows[] = {{"A", "ALPHA", 1.5}, {"B", "BRAVO", 2.0}, {"C", "CHARLIE", 3.25}};
        for (const QVariantList& r : rows) db_.execute("INSERT INTO strtest (t_cod, t_lib, t_qte) VALUES (?, ?, ?)", r);
        rs_ = db_.openRecordset("SELECT * FROM strtest ORDER BY t_cod");
        // A quantity kept in a floating-point field says that it is shown as stored.
        grid_.setColumns({{"t_cod", "Code", 60, false},
                          {"t_lib", "Libellé"},
                          {"t_qte", "Quantité", 0, true, DataGrid::Column::AsStored}});
        grid_.bind(rs_);
    }

    QString shown(int row, int column) const {
        return grid_.model()->data(grid_.model()->index(row, column), Qt::DisplayRole).toString();
    }
    QVariant stored(const QString& code, const QString& field) const {
        return db_.scalar(QString("SELECT %1 FROM strtest WHERE t_cod = ?").arg(field), {code});
    }

    QTemporaryDir dir_;
    db::Database db_;
    db::Recordset rs_;
    DataGrid grid_;
};

TEST_F(DataGridTest, ShowsTheRowsWithTheFixedCaptions) {
    EXPECT_EQ(grid_.rowCountShown(), 3);
    EXPECT_EQ(grid_.model()->rowCount(), 3);
    ASSERT_EQ(grid_.model()->columnCount(), 3);
    EXPECT_EQ(grid_.model()->headerData(1, Qt::Horizontal).toString(), "Libellé");
    EXPECT_EQ(shown(2, 1), "CHARLIE");
    EXPECT_EQ(shown(2, 2), "3,25");  // the decimal comma
    EXPECT_EQ(shown(1, 2), "2");
    EXPECT_EQ(grid_.columnWidth(0), 60);
    EXPECT_EQ(grid_.valueAt(0, "T_LIB").toString(), "ALPHA");
    EXPECT_FALSE(grid_.editable());
    EXPECT_FALSE(grid_.model()->flags(grid_.model()->index(0, 1)) & Qt::ItemIsEditable);

    DataGrid plain;
    plain.bind(rs_);
    EXPECT_EQ(plain.model()->columnCount(), 3);
    EXPECT_EQ(plain.model()->headerData(2, Qt::Horizontal).toString(), "t_qte");
}

TEST_F(DataGridTest, HeaderClickReportsTheFieldAndDoesNotSort) {
    std::vector<std::pair<int, QString>> clicks;
    QObject::connect(&grid_, &DataGrid::headerClicked,
                     [&](int column, const QString& field) { clicks.emplace_back(column, field); });
    grid_.clickHeader(1);
    grid_.resize(400, 200);
    kv::test::click_header(&grid_, 2);  // the mouse on the header of "Quantité"
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], std::make_pair(1, QString("t_lib")));
    EXPECT_EQ(clicks[1], std::make_pair(2, QString("t_qte")));
    EXPECT_FALSE(grid_.isSortingEnabled());
    EXPECT_EQ(shown(0, 0), "A");
    EXPECT_EQ(shown(2, 0), "C");
}

TEST_F(DataGridTest, ActivationAndCurrentRowFollowTheRecordset) {
    std::vector<int> activated;
    QObject::connect(&grid_, &DataGrid::rowActivated, [&](int row) { activated.push_back(row); });

    grid_.activateRow(2);
    EXPECT_EQ(grid_.currentRecord(), 2);
    EXPECT_EQ(rs_.absolutePosition(), 2);
    EXPECT_EQ(rs_.text("t_cod"), "C");
    EXPECT_EQ(grid_.currentText("t_lib"), "CHARLIE");

    grid_.setCurrentRecord(1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid_, &enter);
    EXPECT_EQ(activated, (std::vector<int>{2, 1}));
    EXPECT_EQ(rs_.text("t_cod"), "B");

    // The window moves the recordset and refreshes: the grid shows that row as current.
    rs_.moveFirst();
    grid_.refresh();
    EXPECT_EQ(grid_.currentRecord(), 0);
    EXPECT_EQ(rs_.absolutePosition(), 0);

    grid_.clear();
    EXPECT_EQ(grid_.rowCountShown(), 0);
    EXPECT_EQ(grid_.currentRecord(), -1);
    EXPECT_EQ(grid_.currentText("t_lib"), "");
}

TEST_F(DataGridTest, EditedRowIsWrittenBackWhenLeft) {
    grid_.setEditable(true);
    std::vector<int> written;
    QObject::connect(&grid_, &DataGrid::rowWritten, [&](int row) { written.push_back(row); });

    // Typed into two cells of row 1: nothing is written while the row stays current.
    grid_.setCurrentRecord(1);
    QAbstractItemModel* m = grid_.model();
    EXPECT_TRUE(m->setData(m->index(1, 1), "BRAVISSIMO", Qt::EditRole));
    EXPECT_TRUE(m->setData(m->index(1, 2), "1 234,5", Qt::EditRole));
    EXPECT_EQ(stored("B", "t_lib").toString(), "BRAVO");
    EXPECT_EQ(shown(1, 1), "BRAVISSIMO");

    grid_.setCurrentRecord(2);
    EXPECT_EQ(written, std::vector<int>{1});
    EXPECT_EQ(stored("B", "t_lib").toString(), "BRAVISSIMO");
    EXPECT_DOUBLE_EQ(stored("B", "t_qte").toDouble(), 1234.5);
    EXPECT_EQ(rs_.absolutePosition(), 2);

    grid_.editCell(0, "t_lib", "AL");
    EXPECT_EQ(stored("A", "t_lib").toString(), "AL");
    // A locked column takes nothing.
    grid_.editCell(0, "t_cod", "Z");
    EXPECT_EQ(stored("A", "t_cod").toString(), "A");
}

TEST_F(DataGridTest, LeavingTheGridForAButtonWritesTheRowBack) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    grid_.setParent(&window);
    layout->addWidget(&grid_);
    auto* button = new QPushButton("Valider", &window);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    grid_.setEditable(true);
    grid_.setFocus();
    grid_.setCurrentRecord(0);
    ASSERT_TRUE(grid_.model()->setData(grid_.model()->index(0, 1), "AVANT", Qt::EditRole));
    EXPECT_EQ(stored("A", "t_lib").toString(), "ALPHA");
    button->setFocus();
    EXPECT_EQ(stored("A", "t_lib").toString(), "AVANT");
    grid_.setParent(nullptr);
}

TEST_F(DataGridTest, RefusedWriteKeepsTheTypedValuesOnTheirRow) {
    grid_.setEditable(true);
    std::vector<std::pair<QString, int>> failures;
    QObject::connect(&grid_, &DataGrid::writeFailed,
                     [&](const QString& text, int number) { failures.emplace_back(text, number); });

    grid_.editCell(1, "t_lib", "ONZE CARACT");  // 11 characters in a field of 10
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].second, db::err::FieldTooSmall);
    EXPECT_FALSE(failures[0].first.isEmpty());
    // Nothing written, the typed text still on its row for its correction.
    EXPECT_EQ(shown(1, 1), "ONZE CARACT");
    EXPECT_EQ(stored("B", "t_lib").toString(), "BRAVO");
    EXPECT_FALSE(rs_.editing());
    EXPECT_TRUE(grid_.typingPending());

    // Leaving the row tries again: refused again, the row stays the current one, and its
    // neighbour takes nothing of it.
    grid_.setCurrentIndex(grid_.model()->index(2, 1));
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(grid_.currentRecord(), 1);
    EXPECT_EQ(shown(2, 1), "CHARLIE");
    EXPECT_EQ(stored("C", "t_lib").toString(), "CHARLIE");

    // Escape drops what was typed.
    QTest::keyClick(&grid_, Qt::Key_Escape);
    EXPECT_FALSE(grid_.typingPending());
    EXPECT_EQ(shown(1, 1), "BRAVO");

    // A quantity that is not a number never reaches the engine.
    grid_.editCell(1, "t_qte", "2,5x");
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_DOUBLE_EQ(stored("B", "t_qte").toDouble(), 2.0);

    // The grid goes on working after a refusal.
    grid_.editCell(1, "t_lib", "BETA");
    EXPECT_EQ(stored("B", "t_lib").toString(), "BETA");
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_FALSE(grid_.typingPending());
}

// A window that does not handle the refusal itself still has it said: the data-error report
// with the engine's text and number.
TEST_F(DataGridTest, RefusedWriteIsReportedByTheGridItself) {
    kv::test::ScriptedMessages msgs;
    grid_.setEditable(true);
    grid_.editCell(0, "t_lib", "ONZE CARACT");
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().front().contains("t_lib")) << msgs.texts().join("|").toStdString();
    EXPECT_TRUE(msgs.texts().front().contains("3163")) << msgs.texts().join("|").toStdString();
    EXPECT_EQ(stored("A", "t_lib").toString(), "ALPHA");
    EXPECT_EQ(shown(0, 1), "ONZE CARACT");
}

// The editor of a text cell takes at most the characters of its field, however the grid's
// window made it.
TEST_F(DataGridTest, CellEditorTakesAtMostItsFieldsSize) {
    grid_.setEditable(true);
    grid_.show();
    QApplication::setActiveWindow(&grid_);
    grid_.setFocus();
    grid_.setCurrentIndex(grid_.model()->index(0, 1));
    QTest::keyClick(&grid_, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid_.indexWidget(grid_.currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 10);
    QTest::keyClicks(editor, "XXXXXXXXXXXXXXX");
    EXPECT_EQ(editor->text().size(), 10);
    grid_.finishTyping();
    EXPECT_EQ(stored("A", "t_lib").toString().size(), 10);
    grid_.hide();
}

TEST_F(DataGridTest, ReadOnlyGridWritesNothing) {
    grid_.editCell(0, "t_lib", "CHANGE");
    EXPECT_FALSE(grid_.model()->setData(grid_.model()->index(0, 1), "CHANGE", Qt::EditRole));
    EXPECT_EQ(stored("A", "t_lib").toString(), "ALPHA");
}

TEST_F(DataGridTest, EmptyLastLineAddsARowOnceAValueIsTyped) {
    grid_.setEditable(true);
    grid_.setAllowAddNew(true);
    EXPECT_EQ(grid_.rowCountShown(), 3);
    ASSERT_EQ(grid_.model()->rowCount(), 4);
    EXPECT_EQ(shown(3, 1), "");

    // Passing through the empty line without typing adds nothing.
    grid_.setCurrentIndex(grid_.model()->index(3, 1));
    grid_.setCurrentRecord(0);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strtest").toInt(), 3);

    // The code is locked in this grid; show it editable for the new row test.
    grid_.setColumns({{"t_cod", "Code"}, {"t_lib", "Libellé"}, {"t_qte", "Quantité"}});
    grid_.bind(rs_);
    grid_.editCell(3, "t_cod", "D");
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strtest").toInt(), 4);
    EXPECT_EQ(stored("D", "t_cod").toString(), "D");
    EXPECT_EQ(grid_.rowCountShown(), 4);
    EXPECT_EQ(grid_.model()->rowCount(), 5);
    EXPECT_EQ(shown(3, 0), "D");
    EXPECT_EQ(shown(4, 0), "");
    EXPECT_EQ(grid_.currentRecord(), 3);
    EXPECT_EQ(rs_.text("t_cod"), "D");

    // A new row the engine refuses (a required code missing) adds nothing.
    int failures = 0;
    QObject::connect(&grid_, &DataGrid::writeFailed, [&](const QString&, int) { ++failures; });
    grid_.editCell(4, "t_lib", "SANS CODE");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strtest").toInt(), 4);
    EXPECT_EQ(grid_.rowCountShown(), 4);
}

TEST_F(DataGridTest, NumberColumnOfAnEmptyGridRefusesText) {
    // With no row shown, only the table's declaration tells that the column holds numbers.
    db_.execute("DELETE FROM strtest");
    rs_.requery();
    grid_.setEditable(true);
    grid_.setAllowAddNew(true);
    grid_.bind(rs_);
    int failures = 0;
    QObject::connect(&grid_, &DataGrid::writeFailed, [&](const QString&, int) { ++failures; });
    grid_.editCell(0, "t_qte", "douze");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strtest").toInt(), 0);
}

// The one column format of every grid: an amount (a floating-point field, declared or read
// so) shows two decimals with the decimal comma and 0,00 when Null; a column may say
// otherwise; whole numbers and texts show as stored; dates dd/mm/yyyy, the empty mask empty.
TEST(DataGridFormat, AmountsDatesAndNullsReadTheSameInEveryGrid) {
    QTemporaryDir dir;
    db::Database base = db::Database::create(dir.filePath("format.mdb"));
    db::TableDef t;
    t.name = "strfmt";
    t.fields = {{"f_cod", db::FieldType::Text, 6, false, true},
                {"f_dat", db::FieldType::Text, 10, true, false},
                {"f_ht", db::FieldType::Double, 0, true, false},
                {"f_tau", db::FieldType::Double, 0, true, false},
                {"f_nb", db::FieldType::Long, 0, true, false}};
    base.createTable(t);
    base.execute("INSERT INTO strfmt VALUES (?, ?, ?, ?, ?)", {"A", "16/03/2026", 2015.4, 5.5, 3});
    base.execute("INSERT INTO strfmt VALUES (?, ?, ?, ?, ?)", {"B", "__/__/____", QVariant(), 2.675, QVariant()});
    base.execute("INSERT INTO strfmt VALUES (?, ?, ?, ?, ?)", {"C", "", 1234567.891, -0.5, 12});

    const std::vector<DataGrid::Column> columns = {{"f_cod", "Code"}, {"f_dat", "Date"}, {"f_ht", "Montant"},
                                                   {"f_tau", "Taux", 0, false, 3}, {"f_nb", "Nombre"}};
    struct Case {
        int row;
        int column;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, "A"},           {0, 1, "16/03/2026"}, {0, 2, "2015,40"},    {0, 3, "5,500"}, {0, 4, "3"},
        {1, 1, ""},            {1, 2, "0,00"},       {1, 3, "2,675"},      {1, 4, ""},
        {2, 1, ""},            {2, 2, "1234567,89"}, {2, 3, "-0,500"},     {2, 4, "12"},
    };
    // A grid on one table knows its fields' types; a computed list knows them by their values.
    const struct {
        const char* what;
        const char* sql;
    } sources[] = {{"table", "SELECT * FROM strfmt ORDER BY f_cod"},
                   {"computed", "SELECT f_cod, f_dat, f_ht + 0 AS f_ht, f_tau, f_nb FROM strfmt ORDER BY f_cod"}};
    for (const auto& source : sources) {
        DataGrid grid;
        grid.setColumns(columns);
        grid.bind(base.openRecordset(source.sql));
        ASSERT_EQ(grid.rowCountShown(), 3);
        for (const Case& c : cases) {
            EXPECT_EQ(grid.model()->data(grid.model()->index(c.row, c.column), Qt::DisplayRole).toString(),
                      QString::fromUtf8(c.shown))
                << source.what << " row " << c.row << " column " << c.column;
        }
        // What the window reads and what an editor starts from stay the stored values.
        EXPECT_EQ(grid.valueAt(0, "f_ht").toDouble(), 2015.4);
        EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1), Qt::EditRole).toString(), "__/__/____");
    }
}

// A quantity is kept in a floating-point field but is not an amount: every grid shows it as
// stored without being told, whether the list reads the table or computes it; the amount
// beside it keeps its two decimals, and a column may still ask for decimals of its own.
TEST(DataGridFormat, QuantityColumnsReadAsStoredWithoutBeingMarked) {
    QTemporaryDir dir;
    db::Database base = db::Database::create(dir.filePath("quantities.mdb"));
    db::TableDef t;
    t.name = "strqte";
    t.fields = {{"fac_ref", db::FieldType::Text, 13, true, false}, {"fac_qte", db::FieldType::Double, 0, true, false},
                {"fac_ral", db::FieldType::Double, 0, true, false}, {"art_stk", db::FieldType::Double, 0, true, false},
                {"fac_ht", db::FieldType::Double, 0, true, false},  {"pri_stk", db::FieldType::Double, 0, true, false}};
    base.createTable(t);
    base.execute("INSERT INTO strqte VALUES (?, ?, ?, ?, ?, ?)", {"A", 2.5, 1.0, 12.0, 2015.4, 3.0});
    base.execute("INSERT INTO strqte VALUES (?, ?, ?, ?, ?, ?)", {"B", 3.0, 0.25, -1.5, 7.0, 0.5});
    const struct {
        const char* what;
        const char* sql;
    } sources[] = {{"table", "SELECT * FROM strqte ORDER BY fac_ref"},
                   {"computed", "SELECT fac_ref, fac_qte * 1 AS fac_qte, fac_ral + 0 AS fac_ral, art_stk, "
                                "sum(fac_ht) AS fac_ht, pri_stk, fac_qte + 0 AS sta_qte FROM strqte GROUP BY fac_ref ORDER BY fac_ref"}};
    for (const auto& source : sources) {
        DataGrid grid;
        std::vector<DataGrid::Column> columns = {{"fac_ref", "Article"}, {"fac_qte", "Quantité"}, {"fac_ral", "R.A.Livrer"},
                                                 {"art_stk", "Stock"},   {"fac_ht", "HT ligne"},  {"pri_stk", "Prix"},
                                                 {"fac_qte", "Qté 3 déc.", 0, false, 3}};
        if (QString::fromLatin1(source.what) == "computed") columns.push_back({"sta_qte", "Qté"});
        grid.setColumns(columns);
        grid.bind(base.openRecordset(source.sql));
        ASSERT_EQ(grid.rowCountShown(), 2) << source.what;
        const auto shown = [&](int row, int column) {
            return grid.model()->data(grid.model()->index(row, column), Qt::DisplayRole).toString();
        };
        const struct {
            int row, column;
            const char* text;
        } cases[] = {{0, 1, "2,5"}, {0, 2, "1"},     {0, 3, "12"},   {0, 4, "2015,40"}, {0, 5, "3,00"}, {0, 6, "2,500"},
                     {1, 1, "3"},   {1, 2, "0,25"}, {1, 3, "-1,5"}, {1, 4, "7,00"},    {1, 5, "0,50"}, {1, 6, "3,000"}};
        for (const auto& c : cases)
            EXPECT_EQ(shown(c.row, c.column), QString::fromUtf8(c.text)) << source.what << " row " << c.row << " column " << c.column;
        if (columns.size() > 7) EXPECT_EQ(shown(0, 7), "2,5") << source.what;
    }
    for (const char* name : {"fac_qte", "FAC_QLIV", "fac_qrel", "fac_liv", "qte_tri", "sel_tri", "suivi_qte", "qte_001", "sta_qte", "frs_qte"})
        EXPECT_TRUE(DataGrid::quantityField(QString::fromLatin1(name))) << name;
    for (const char* name : {"fac_ht", "pri_stk", "fac_pv", "art_res", "fac_remx", "qtextra", "mvt_mon"})
        EXPECT_FALSE(DataGrid::quantityField(QString::fromLatin1(name))) << name;
}

// An hour left blank is stored as its empty mask: the list shows it empty, as an empty date,
// and the window still reads the stored mask.
TEST(DataGridFormat, TheEmptyHourMaskReadsAsNothing) {
    QTemporaryDir dir;
    db::Database base = db::Database::create(dir.filePath("hours.mdb"));
    db::TableDef t;
    t.name = "strhre";
    t.fields = {{"h_cod", db::FieldType::Text, 6, true, false}, {"h_hre", db::FieldType::Text, 5, true, false}};
    base.createTable(t);
    base.execute("INSERT INTO strhre VALUES (?, ?)", {"A", "08:30"});
    base.execute("INSERT INTO strhre VALUES (?, ?)", {"B", "__:__"});
    DataGrid grid;
    grid.setColumns({{"h_cod", "Code"}, {"h_hre", "Heure"}});
    grid.bind(base.openRecordset("SELECT * FROM strhre ORDER BY h_cod"));
    ASSERT_EQ(grid.rowCountShown(), 2);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::DisplayRole).toString(), "08:30");
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(grid.valueAt(1, "h_hre").toString(), "__:__");
}

// Closing the window of an editable grid keeps what was typed on a row not yet left: typed
// keys in an open cell editor, and a row whose editor was closed with Enter.
TEST_F(DataGridTest, ClosingTheWindowKeepsTheTypedRow) {
    for (const bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "editor open" : "editor closed");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        grid_.setParent(&window);
        struct GiveBack {  // the grid is the fixture's: never deleted with the window
            DataGrid& grid;
            ~GiveBack() { grid.setParent(nullptr); }
        } giveBack{grid_};
        layout->addWidget(&grid_);
        grid_.setEditable(true);
        grid_.setAllowAddNew(true);
        window.show();
        QApplication::setActiveWindow(&window);
        grid_.setFocus();
        const int line = grid_.rowCountShown();  // the empty last line
        const QString code = editorOpen ? "F" : "E";
        grid_.setColumns({{"t_cod", "Code"}, {"t_lib", "Libellé"}, {"t_qte", "Quantité"}});
        grid_.setCurrentIndex(grid_.model()->index(line, 0));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, code);
        QApplication::sendEvent(&grid_, &key);  // a key opens the editor with that text
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && grid_.viewport()->isAncestorOf(editor));  // the cell editor
        if (!editorOpen) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(editor, &enter);
            QApplication::processEvents();  // the editor closes on a queued call
            ASSERT_FALSE(grid_.viewport()->isAncestorOf(QApplication::focusWidget()));  // closed
        }
        EXPECT_FALSE(stored(code, "t_cod").isValid());
        window.close();
        EXPECT_EQ(stored(code, "t_cod").toString(), code);
        rs_.requery();
        grid_.bind(rs_);
    }
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strtest").toInt(), 5);
}

// A list of 50,000 rows opens at once: the view knows its first rows and fetches the others
// as it is scrolled or as a row far down becomes current.
TEST(DataGridLarge, FiftyThousandRowsOpenAtOnceAndFetchAsTheyAreScrolled) {
    QTemporaryDir dir;
    db::Database d = db::Database::create(dir.filePath("grande.mdb"));
    d.createTable({"strunit", {{"u_code", db::FieldType::Text, 8}, {"u_qte", db::FieldType::Long}}});
    db::in_transaction(d, [&] {
        for (int i = 0; i < 50000; ++i)
            d.execute("INSERT INTO strunit VALUES (?, ?)", {QString("U%1").arg(i, 6, 10, QChar('0')), i});
    });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    DataGrid grid;
    layout->addWidget(&grid);
    window.resize(400, 300);
    window.show();
    QElapsedTimer clock;
    clock.start();
    db::Recordset rs = d.openRecordset("SELECT * FROM strunit ORDER BY u_code DESC");
    grid.bind(rs);
    QApplication::processEvents();  // painted
    EXPECT_LT(clock.elapsed(), 2000);  // measured in scripts/bench; here only "not the whole list"
    EXPECT_FALSE(rs.allKnown()) << "the first rows are painted without the keys of the others";
    EXPECT_EQ(grid.rowCountShown(), 50000);
    const int known = grid.model()->rowCount();
    EXPECT_LT(known, 5000);
    EXPECT_TRUE(grid.model()->canFetchMore({}));
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), "U049999");

    // Scrolled to the end of what is known, the view asks for more.
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(grid.model()->rowCount(), known);
    const int row = grid.model()->rowCount() - 1;
    EXPECT_EQ(grid.model()->data(grid.model()->index(row, 1)).toString(), QString::number(49999 - row));

    // A row far down made current: the rows up to it are known, the recordset follows.
    grid.setCurrentRecord(45000);
    EXPECT_EQ(grid.currentRecord(), 45000);
    EXPECT_EQ(rs.text("u_code"), "U004999");
    EXPECT_EQ(grid.currentText("u_qte"), "4999");
    rs.moveLast();
    grid.refresh();
    EXPECT_EQ(grid.currentRecord(), 49999);
    EXPECT_EQ(grid.currentText("u_code"), "U000000");
}

}  // namespace
