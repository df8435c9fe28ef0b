// The whole output of the inventory and of the delivery index, kept byte for byte: every page
// operation recorded and every CSV file, for every order and valuation, over a company whose
// units stand in the main database, in every zone of list "Z" (one of the fixed list, one added
// after it), in the archive (never read), at two depots of one client, with and without lot,
// expiry or supplier, and enough of them to run over several pages. The text is compared with
// the file kept beside this test (KV_WRITE_OUTPUTS=1 writes it again).
#include "data/unit_moves.h"
#include "products/QV_stkedt.h"
#include "products/QV_stkindedt.h"
#include "tests/products/stock_reports_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace kv::test::stockreports {
namespace {

using kv::test::click;
using kv::test::type_into;

const char* const kKind[] = {"T", "L", "B", "F", "P", "N", "E", "K"};

// Every operation of a recording, one a line; the time of the page header left out.
QString ops_text(const print::Recording& r) {
    QString out;
    for (const print::PrintOp& op : r.ops()) {
        QString text = op.text;
        if (text.startsWith(QStringLiteral("Edition du "))) text = QStringLiteral("Edition du <date>");
        out += QStringLiteral("%1 %2/%3 %4,%5 %6,%7 %8 %9%10 %11\n")
                   .arg(QLatin1String(kKind[static_cast<int>(op.kind)]))
                   .arg(op.document)
                   .arg(op.page)
                   .arg(op.x)
                   .arg(op.y)
                   .arg(op.x2)
                   .arg(op.y2)
                   .arg(op.font.name)
                   .arg(op.font.size)
                   .arg(op.font.bold ? "b" : "")
                   .arg(text);
    }
    return out;
}

// The day of the run and the installation's folder of this run left out of the messages (the
// files are named after the day, and by their full path).
QString messages_text(const ScriptedMessages& m) {
    return m.texts()
        .join(QStringLiteral(" | "))
        .replace(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), QStringLiteral("<date>"))
        .replace(kv::gv().chemin_app + QLatin1Char('/'), QStringLiteral("<installation>/"));
}

QString file_text(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<absent>\n");
    // Bytes as written (Windows-1252, CR LF), shown as Latin-1 so that any change shows.
    return QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>\n"));
}

class StockOutputs : public StockReportsFixture {
protected:
    void SetUp() override {
        StockReportsFixture::SetUp();
        inventoryUnits();
        const db::Database m = mondrel();
        // Two more zones of list "Z", each with its database and a client's depot: TIR of the
        // fixed list and ZOT added after it.
        m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'TIR', 'ZONE TIR'), "
                                 "('Z', 'ZOT', 'ZONE ZOT'), ('D', '401', 'DEPOT TIR'), ('D', '501', 'DEPOT ZOT'), "
                                 "('D', '102', 'DEPOT CLINIQUE DU PARC BIS'), ('K', 'QUA', 'QUARANTAINE')"));
        m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values ('000401', "
                                 "'CLINIQUE TIR', '401', 'TIR'), ('000501', 'CLINIQUE ZOT', '501', 'ZOT')"));
        for (const char* z : {"TIR", "ZOT"})
            data::create_database(QDir(inst_->data()).filePath(QStringLiteral("produit_%1.mdb").arg(QLatin1String(z))),
                                  *data::registry().database(QStringLiteral("produit_zone.mdb")))
                .close();
        for (int i = 0; i < 8; ++i)
            m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                     "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, ?, 'N', 'O', "
                                     "'O', '000001', 100, 200, 'H', 'CE0123', 0, '0')"),
                      {QStringLiteral("VIS-%1").arg(i), QStringLiteral("VIS CORTICALE %1").arg(i)});
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000004', 'RACHIS SA')"));
        const auto f = inst_->open(QStringLiteral("fouach.mdb"));
        f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_pa) values ('VIS-1', '000001', "
                                 "12.345), ('VIS-2', '000001', 7), ('VIS-2', '000001', 8)"));
        // Enough units for several pages: 45 order lines of one supplier, then 45 suppliers of
        // one unit each; over the main depot, both zones of the fixture and the two added,
        // with lots, expiries and delays that change from one unit to the next.
        const char* const depots[] = {"001", "101", "201", "401", "501", "001"};
        for (int i = 0; i < 90; ++i) {
            Arrival a{QStringLiteral("VIS-%1").arg(i % 8), QStringLiteral("VIS CORTICALE %1").arg(i % 8),
                      QString::fromLatin1(depots[i % 6]), QStringLiteral("V%1").arg(i % 5),
                      i % 4 == 0 ? QString() : QStringLiteral("%1/2027").arg(i % 12 + 1, 2, 10, QLatin1Char('0')), 1,
                      10.0 + i * 1.25};
            a.supplier = i < 45 ? QStringLiteral("000001") : QStringLiteral("%1").arg(100 + i, 6, 10, QLatin1Char('0'));
            a.order = QStringLiteral("CV%1").arg(i);
            a.orderDate = QStringLiteral("%1/03/2016").arg(i % 9 + 1, 2, 10, QLatin1Char('0'));
            a.planned = i % 11 == 0 ? QStringLiteral("__/__/____") : QStringLiteral("15/03/2016");
            a.delivered = QStringLiteral("%1/03/2016").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            enter(a);
        }
        // A second depot of the clinic of KOD, in its zone's database.
        zone(QStringLiteral("KOD")).execute(QStringLiteral("update strproduit set num_dep = '102' where rowid in "
                                                            "(select rowid from strproduit where ref_art = 'VIS-1' "
                                                            "order by rowid limit 2)"));
        // A unit of a lot-status depot, one without a supplier and one whose lot and expiry are
        // null (written before the entry filled them in).
        zone(QStringLiteral("TIR")).execute(QStringLiteral("update strproduit set num_dep = 'QUA' where rowid = 2"));
        zone(QStringLiteral("ZOT")).execute(QStringLiteral("update strproduit set fou_cde = null where rowid = 1"));
        m.execute(QStringLiteral("update strproduit set lot_art = null, dat_per = null where ref_art = 'VIS-3' and "
                                 "rowid = (select max(rowid) from strproduit where ref_art = 'VIS-3')"));
        // Units without a lot (taken over from a file that had none).
        for (const char* z : {"PEV", "ZOT"})
            zone(QString::fromLatin1(z)).execute(QStringLiteral("update strproduit set lot_art = '' where rowid % 3 = 0"));
        // Units of the archive: never read by either run.
        Arrival old{QStringLiteral("VIS-0"), QStringLiteral("VIS CORTICALE 0"), QStringLiteral("001"),
                    QStringLiteral("ARC"), QStringLiteral("01/2020"), 3, 50};
        old.delivered = QStringLiteral("16/03/2016");
        enter(old);
        data::move_units(m, m.path(), inst_->open(QStringLiteral("historic.mdb")).path(), {{"lot_art", "ARC"}});
    }

    QString inventory(int order, bool real, const QString& zoneCode, bool csv) {
        print::RecordingScope scope;
        print::ScriptedPrintDialog dialog;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        messages_->clear();
        auto* w = open<products::QV_stkedt>();
        type_into(w, "txtzone", zoneCode);
        click(w, QStringLiteral("Option12_%1").arg(order));
        click(w, real ? "Option6_2" : "Option6_1");
        const QString path = products::inventory_csv_path(gv().chemin_user, QDate::currentDate());
        QFile::remove(path);
        click(w, csv ? "cmdexcel" : "Cmdvalide");
        QString out = QStringLiteral("== inventaire zone %1 ordre %2 %3 %4\n")
                          .arg(zoneCode)
                          .arg(order)
                          .arg(real ? "reel" : "catalogue", csv ? "csv" : "impression");
        out += find<QLabel>(w, "Label17")->text() + QLatin1Char('\n');
        out += csv ? file_text(path) : ops_text(scope.recording());
        out += QStringLiteral("messages: ") + messages_text(*messages_) + QLatin1Char('\n');
        delete w;
        return out;
    }

    template <typename W>
    QString index(bool detail) {
        print::RecordingScope scope;
        print::ScriptedPrintDialog dialog;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        messages_->clear();
        const QString path = products::extraction_csv_path(gv().chemin_user, QDate::currentDate());
        QFile::remove(path);
        auto* w = open<W>();
        type_into(w, "Mskdeb", "01032016");
        type_into(w, "Mskfin", "20032016");
        if (detail) click(w, "Option1_1");
        // The gathering window first names the databases it did not find.
        if (std::is_same_v<W, products::QV_stkindedt_sam>) messages_->answer(ui::Answer::Ok);
        messages_->answer(ui::Answer::Yes);
        click(w, "cmdvalide");
        QString out = QStringLiteral("== indice %1 %2\n").arg(w->objectName(), detail ? "detail" : "recapitulatif");
        out += ops_text(scope.recording());
        out += file_text(path);
        out += QStringLiteral("messages: ") + messages_text(*messages_) + QLatin1Char('\n');
        delete window.data();
        return out;
    }
};

TEST_F(StockOutputs, InventoryAndDeliveryIndexPagesAndFilesAreThoseKept) {
    QString all;
    for (int order = 1; order <= 4; ++order)
        for (bool real : {true, false}) {
            all += inventory(order, real, QStringLiteral("000"), false);
            all += inventory(order, real, QStringLiteral("000"), true);
        }
    // One zone read where it is (the lot listing completes its null lots there).
    all += inventory(4, true, QStringLiteral("KOD"), true);
    all += inventory(4, true, QStringLiteral("KOD"), false);
    all += inventory(2, false, QStringLiteral("ZOT"), false);
    for (bool detail : {false, true}) {
        all += index<products::QV_stkindedt>(detail);
        all += index<products::QV_stkindedt_sam>(detail);
    }
    // The runs went over pages.
    EXPECT_TRUE(all.contains(QStringLiteral("Page : 3"))) << "the inventory fits on fewer pages than meant";

    const QString kept = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("stock_outputs.txt"));
    if (qEnvironmentVariableIntValue("KV_WRITE_OUTPUTS") == 1) {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(all.toUtf8());
        return;
    }
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kept.toStdString();
    const QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList got = all.split(QLatin1Char('\n'));
    // The first line that differs, with its neighbours, says what changed.
    for (int i = 0; i < std::max(expected.size(), got.size()); ++i) {
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("<fin>");
        const QString g = i < got.size() ? got[i] : QStringLiteral("<fin>");
        if (e != g) {
            ADD_FAILURE() << "line " << i + 1 << "\n kept: " << e.toStdString() << "\n made: " << g.toStdString()
                          << "\n before: " << (i > 0 ? got[i - 1].toStdString() : std::string());
            break;
        }
    }
    EXPECT_EQ(expected.size(), got.size());
}

}  // namespace
}  // namespace kv::test::stockreports
