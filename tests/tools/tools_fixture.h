#pragma once
// A company for the maintenance tools: LPP articles and tariffs, a VAT table, a purchase
// catalogue, clients in two zones and without zone, the product databases of every zone of
// the fixed list, units entered through the stock entry, invoices and supplier orders of two
// years. The tool box is driven as the operator does; messages and the printer are recorded.

#include "data/schema.h"
#include "documents/doc_kinds.h"
#include "documents/facges_header_rules.h"
#include "data/settings.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "products/stock_entry.h"
#include "shell/QV_variable.h"
#include "tests/products/sample_entry.h"
#include "tests/support/support.h"
#include "tools/QV_outils.h"
#include "tools/invoice_tools.h"
#include "tools/lpp_tools.h"
#include "tools/tool_rules.h"
#include "data/upgrade.h"
#include "tools/tool_settings.h"
#include "tools/zone_tools.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace kv::test::tools_fixture {

class ToolsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        messages.emplace();
        inst = std::make_unique<Installation>(QStringLiteral("QX"), QStringLiteral("ORTHO SUD"));
        seed();
        inst->signIn();
    }
    void TearDown() override {
        if (window) delete window.data();
        settle();
        messages.reset();
    }

    QString data() const { return inst->data(); }
    db::Database db(const QString& file) const { return db::Database::open(tools::data_file(data(), file)); }
    db::Database mondrel() const { return db(QStringLiteral("mondrel.mdb")); }
    QString zonePath(const QString& z) const { return QDir(data()).filePath(QStringLiteral("produit_%1.mdb").arg(z)); }
    int units(const QString& file) const { return db(file).scalar(QStringLiteral("select count(*) from strproduit")).toInt(); }
    QVariant field(const QString& file, const QString& sql, const QVariantList& params = {}) const {
        return db(file).scalar(sql, params);
    }

    // An input file of the tools, named by its setting.
    QString inputFile(const char* key, const QByteArray& content) {
        const QString path = QDir(inst->program()).filePath(QString::fromLatin1(key).section('/', 1) + ".csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        data::set_setting(inst->program(), QString::fromLatin1(key), path);
        return path;
    }

    // The tool box as the menu opens it.
    tools::QV_outils* open() {
        auto* w = new tools::QV_outils;
        window = w;
        w->show();
        settle();
        return w;
    }
    // The operator picks a line of the tool list with the mouse.
    void pick(QWidget* w, const QString& name, const QString& line) {
        auto* box = w->findChild<QComboBox*>(name);
        ASSERT_NE(box, nullptr);
        const int i = box->findText(line);
        ASSERT_GE(i, 0) << line.toStdString();
        box->showPopup();
        settle();
        QAbstractItemView* view = box->view();
        const QModelIndex index = view->model()->index(i, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        settle();
    }
    // The tool box opened and the tool of that number picked.
    tools::QV_outils* openTool(const QString& number) {
        tools::QV_outils* w = open();
        for (const QString& l : tools::tool_lines())
            if (l.startsWith(number + " - ")) pick(w, "Combo1", l);
        return w;
    }
    bool closed() const { return window.isNull() || !window->isVisible(); }
    // The tool run from its frame (or the LPP load from the menu), its own question answered
    // Yes, then `answers` in turn (the offer to save the list of lines, when it comes, answered No).
    void runTool(const QString& number, const char* key, const QByteArray& content,
                 const std::vector<ui::Answer>& answers = {}) {
        inputFile(key, content);
        messages->clear();
        messages->answer(ui::Answer::Yes);
        for (const ui::Answer a : answers) messages->answer(a);
        if (number == QLatin1String("LPP")) {
            tools::mnu_util_lpp(nullptr);
            return;
        }
        tools::QV_outils* w = openTool(number);
        click(w, "cmdval" + number);
        settle();
        if (window) delete window.data();
    }

    // Units of the sample arrival entered into a depot through the stock entry.
    QStringList enter(int quantity, const QString& depot, const QString& order = QStringLiteral("CF12"),
                      const QString& orderDate = QStringLiteral("20/03/2016")) {
        products::EntryContext c;
        c.dataFolder = data();
        c.zoneRight = QStringLiteral("O");
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        c.today = QDate(2016, 4, 15);
        auto e = stock::sample_entry(quantity, depot);
        e.order = order;
        e.orderDate = orderDate;
        const auto r = products::entree_stock(mondrel(), c, e);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return r.numbers;
    }
    void setZone(const QString& client, const QString& zone) {
        mondrel().execute(QStringLiteral("update strclient set clt_zone = ? where clt_cod = ?"), {zone, client});
    }
    // Where each unit of the list lies: the files holding it (one name each).
    QStringList whereIs(const QString& number) const {
        QStringList files;
        for (const QString& f : QStringList{"mondrel.mdb"} + zoneFiles())
            if (db(f).scalar(QStringLiteral("select count(*) from strproduit where imm_art = ?"), {number}).toInt() > 0)
                files << f;
        return files;
    }
    static QStringList zoneFiles() {
        QStringList f;
        for (const QString& z : tools::fixed_zones()) f << QStringLiteral("produit_%1.mdb").arg(z);
        return f;
    }

    void article(const QString& ref, const QString& cat, const QString& lpp, const QString& tva, const QVariant& ttc,
                 const QVariant& pv1 = QVariant(), const QString& fou = QStringLiteral("000001")) {
        mondrel().execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_cat, art_lpp, art_tva, art_ttc, art_pv1, "
                                         "art_res, art_fou, art_rfou, art_pam, art_typ, art_ste, art_aig, art_typste) values "
                                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 10.5, 'N', 'N', 'N', '0')"),
                          {ref, QStringLiteral("LIBELLE ") + ref, cat, lpp, tva, ttc, pv1, ttc, fou, QStringLiteral("F-") + ref});
    }
    // A row of the purchase catalogue, and a field of a catalogue row or of an article.
    void catalogue(const QString& ref, const QString& fou, const QVariant& pa, const QVariant& taux = QVariant()) {
        db("fouach.mdb").execute("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_code, fouach_fam, "
                                 "fouach_pa, fouach_taux, fouach_pv) values (?, ?, 'FOURNISSEUR', ?, 'FAM', ?, ?, 7)",
                                 {ref, fou, QStringLiteral("C-") + ref, pa, taux});
    }
    QVariant cat(const QString& ref, const QString& fou, const QString& f) const {
        return field("fouach.mdb", QStringLiteral("select %1 from strfouach where fouach_ref = ? and fouach_fou = ?").arg(f),
                     {ref, fou});
    }
    QVariant art(const QString& ref, const QString& f) const {
        return field("mondrel.mdb", QStringLiteral("select %1 from strarticle where art_ref = ?").arg(f), {ref});
    }
    void tariff(const QString& code, const QVariant& ttc) {
        mondrel().execute(QStringLiteral("insert into strlpp (lpp_code, lpp_lib, lpp_ttc) values (?, 'TARIF', ?)"), {code, ttc});
    }
    // An invoice written as the documents window writes its header, for a client of the company
    // on that date (dd/mm/yyyy) under that number.
    void invoice(const QString& no, const QString& date, const QString& client) {
        const documents::DocKind* kind = documents::doc_kind(QStringLiteral("FAC"));
        ASSERT_NE(kind, nullptr);
        const db::Database m = mondrel();
        const auto card = documents::find_client(m, client, QString());
        ASSERT_TRUE(card) << client.toStdString();
        documents::HeaderValues v;
        documents::init_header(v, kind->rules, gv().cod_ste, false);
        v.txttrs = QStringLiteral("NOS");
        v.Mskfdat = date;
        documents::load_client(v, *card, kind->rules, gv().nom_ste, gv().cod_ste);
        v.mskcdat = date;
        v.Mskedat = documents::payment_terms(m, v.Txtrglt, v.Mskfdat).dueDate;
        v.txtno = no;
        documents::HeaderWrite w;
        w.kind = kind->rules;
        w.companyCode = gv().cod_ste;
        w.headerTable = kind->header_table;
        w.lineTable = kind->line_table;
        documents::add_document_header(db(kind->file), m, v, w);
    }

    void seed() {
        const db::Database m = mondrel();
        for (const QString& z : tools::fixed_zones())
            data::create_database(zonePath(z), *data::registry().database(QStringLiteral("produit_zone.mdb"))).close();
        auto param = [&](const char* list, const char* code, const char* label) {
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                      {QString::fromLatin1(list), QString::fromLatin1(code), QString::fromLatin1(label)});
        };
        param("Z", "PEV", "ZONE PEV");
        param("Z", "KOD", "ZONE KOD");
        param("Z", "ZOT", "ZONE SANS CLIENT");
        for (const char* d : {"001", "002", "101", "102", "103", "104", "105"}) param("D", d, "DEPOT");
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000001', 'HANCHE SA')"));
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000041', 'DEPUY FRANCE SAS')"));
        // The company's VAT table, at the rates the tests' prices are worked with.
        for (const auto& [code, rate] : {std::pair{"1", 5.5}, std::pair{"2", 20.0}, std::pair{"3", 10.0}})
            m.execute(QStringLiteral("insert into strparfac (par1_cde, par1_tx, par1_cpt) values (?, ?, '445710')"),
                      {QString::fromLatin1(code), rate});
        auto client = [&](const char* code, const char* depot, const char* zone, const char* rep) {
            m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone, clt_rep, clt_l1, clt_l2) "
                                     "values (?, ?, ?, ?, ?, 'RUE DU CLIENT', 'VILLE')"),
                      {QString::fromLatin1(code), QStringLiteral("CLIENT ") + QString::fromLatin1(code),
                       QString::fromLatin1(depot), QString::fromLatin1(zone), QString::fromLatin1(rep)});
        };
        client("000001", "101", "000", "R01");
        client("000002", "102", "000", "R02");
        client("000003", "001", "000", "R03");
        client("000004", "103", "000", "R04");
        client("000005", "104", "000", "R05");
        m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, art_dpa, "
                                 "art_pv1, art_tar, art_nho, art_stk, art_typste) values ('HAN-CUP-52', 'COTYLE', 'N', 'O', "
                                 "'O', '000001', 412.5, 635.33, 'H', 'CE0123', 0, '0')"));
    }

    std::unique_ptr<Installation> inst;
    std::optional<ScriptedMessages> messages;
    QPointer<QWidget> window;
};

}  // namespace kv::test::tools_fixture
