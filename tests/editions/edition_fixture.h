#pragma once
// A company with the reference rows the edition reads (VAT codes, a client with its intra-EU
// number, a payment mode, a carrier, depots) and documents written straight into the tables
// of the kind's database, printed on the recording printer.
#include "data/settings.h"
#include "editions/edition_engine.h"
#include "editions/edition_format.h"
#include "editions/variant_profiles.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QVariantMap>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// A header row: the fields given, on top of those every document has.
inline QVariantMap edition_header(const QString& no, QVariantMap more = {}) {
    QVariantMap m{{"fac_aa", "2026"},       {"fac_no", no},           {"fac_lg", "ENT"},
                  {"fac_clt", "000001"},    {"fac_nom", "CLINIQUE DU PARC"},
                  {"fac_nom_edt", "CLINIQUE DU PARC - BLOC"},
                  {"fac_l1", "Service achats"}, {"fac_l2", "12 avenue des Lilas"},
                  {"fac_l5", "69003 LYON"}, {"fac_datf", "15/03/2026"}, {"tri_datf", "20260315"},
                  {"fac_ech", "14/04/2026"}, {"fac_mon", "EUR"},     {"fac_eur", 100000.0},
                  {"fac_cpt", "N"},         {"fac_blv", "000000"},    {"fac_rglt", "01"},
                  {"fac_rem", 0.0},         {"fac_esc", 0.0},         {"fac_acpt", 0.0},
                  {"fac_port", 0.0},        {"fac_exo", 0.0},         {"fac_fco", "N"},
                  {"fac_ht", 0.0},          {"fac_ttc", 0.0},         {"fac_datc", "__/__/____"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) m[it.key()] = it.value();
    return m;
}

// An article line: qte units at px, VAT code tva at rate, amounts rounded to the cent.
inline QVariantMap edition_line(const QString& no, int lg, const QString& ref, double qte, double px,
                                const QString& tva = QStringLiteral("2"), double rate = 20.0, QVariantMap more = {}) {
    const double remx = more.value("fac_remx", 0.0).toDouble();
    const double ht = editions::to_cent(editions::to_cent(px * (1 - remx / 100.0)) * qte);
    QVariantMap m{{"fac_aa", "2026"},  {"fac_no", no},      {"fac_lg", QString::number(lg).rightJustified(3, u'0')},
                  {"fac_ref", ref},    {"fac_li1", "Article " + ref}, {"fac_qte", qte},
                  {"fac_px", px},      {"fac_remx", remx},  {"fac_ht", ht},
                  {"fac_ttc", editions::to_cent(ht * (1 + rate / 100.0))}, {"fac_tva", tva},
                  {"fac_nbl", "000000"}, {"fac_clt", "000001"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) m[it.key()] = it.value();
    return m;
}

// The windows an edition window hands back to, registered as empty stand-ins.
inline void stub_caller_windows() {
    auto& r = WindowRegistry::instance();
    for (const char* name : {"QV_facges", "QV_expedition", "QV_gespose"})
        r.add(QLatin1String(name), [name] {
            auto* w = new QWidget;
            w->setObjectName(QLatin1String(name));
            return w;
        });
}

// The window of a test closed with every window of the registry, and its factories removed.
inline void close_edition_windows(QPointer<QWidget>& window) {
    if (window) delete window.data();
    WindowRegistry::instance().closeAll();
    WindowRegistry::instance().clearFactories();
}

// An edition window opened over the context its caller left, kept in window.
template <typename W>
W* show_edition(QPointer<QWidget>& window) {
    auto* w = new W;
    window = w;
    settle();
    return w;
}

// The settings of company ZK's factoring: the factor's address, phone and account, the IBAN.
inline void set_factoring_settings(const QString& program) {
    const std::pair<const char*, const char*> settings[] = {
        {editions::kFactorNameSetting, "DURERARO AFFACTURAGE"},
        {editions::kFactorAddressSetting, "12 rue des Arts 75002 PARIS"},
        {editions::kFactorPhoneSetting, "01 40 00 00 00"},
        {editions::kFactorAccountSetting, "30007  99999  00012345678  42"},
        {editions::kFactorBankSetting, "BANQUE DU NORD"},
        {editions::kIbanSetting, "FR76 3000 7999 9900 0123 4567 842"},
        {editions::kBicSetting, "NORDFRPP"}};
    for (const auto& [key, value] : settings) data::set_setting(program, QLatin1String(key), QString::fromUtf8(value));
}

// The standard output of an outside tool (pdftotext, pdftoppm, pdfimages, zbarimg), "" when it
// does not end in time.
inline QString run_tool(const QString& program, const QStringList& args, int msecs = 60000) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(msecs)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF kept for a look at its pages when the environment variable says where: as the file it
// names, or under the name given in the folder it names.
inline void keep_pdf(const QString& file, const char* variable) {
    const QString keep = qEnvironmentVariable(variable);
    if (keep.isEmpty()) return;
    QFile::remove(keep);
    QFile::copy(file, keep);
}
inline void keep_pdf_in_folder(const QString& file, const char* variable, const QString& name) {
    const QString keep = qEnvironmentVariable(variable);
    if (!keep.isEmpty()) QFile::copy(file, keep + "/" + name);
}

class EditionFixture : public ::testing::Test {
protected:
    explicit EditionFixture(const QString& code = QStringLiteral("QX"), const QString& name = QStringLiteral("SOCIETE TEST"))
        : inst(code, name) {}

    void SetUp() override {
        reset_context();
        inst.signIn();
        gv().pied_ste = QStringLiteral("SOCIETE TEST - SAS au capital de 10 000 EUR");
        mondrel = inst.open(QStringLiteral("mondrel.mdb"));
        mondrel.execute(QStringLiteral("delete from strparfac"));
        for (auto [code, rate] : {std::pair{"1", 5.5}, {"2", 20.0}, {"3", 2.1}})
            mondrel.execute(QStringLiteral("insert into strparfac (par1_cde, par1_tx) values (?, ?)"),
                            {QString::fromLatin1(code), rate});
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_nic, clt_zone) values "
                                       "('000001', 'CLINIQUE DU PARC', 'FR40123456789', '000')"));
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_zone) values "
                                       "('000002', 'CABINET SANS NUMERO', '000')"));
        mondrel.execute(QStringLiteral("delete from strparrgt where cde_rglt = '01'"));
        mondrel.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt) values ('01', 'Virement à 30 jours')"));
        mondrel.execute(QStringLiteral("delete from strparam where cod_par in ('E', 'D') and num_par in ('COL', '005')"));
        mondrel.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('E', 'COL', 'Colissimo')"));
        mondrel.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('D', '005', 'Dépôt Grenoble')"));
        gv().user_abr = QStringLiteral("ADM");
        WindowRegistry::instance().clearRequests();
    }

    static void insert(const db::Database& d, const QString& table, const QVariantMap& row) {
        QStringList marks;
        QVariantList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            marks << QStringLiteral("?");
            values << it.value();
        }
        d.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, row.keys().join(u','), marks.join(u',')), values);
    }
    // A document: its header row, the placeholder line "000" and its lines.
    void document(const QString& file, const QVariantMap& header, const std::vector<QVariantMap>& lines) {
        const db::Database d = inst.open(file);
        insert(d, QStringLiteral("strface"), inCurrency(header));
        insert(d, QStringLiteral("strfacl"), {{"fac_aa", "2026"}, {"fac_no", header.value("fac_no")}, {"fac_lg", "000"}, {"fac_ref", ""}});
        for (const QVariantMap& l : lines) insert(d, QStringLiteral("strfacl"), l);
    }
    void subHeader(const QString& file, const QVariantMap& row) { insert(inst.open(file), QStringLiteral("strface"), inCurrency(row)); }
    // The currency the company's documents are written in ("CHF" for the Swiss company),
    // in place of the euro of edition_header().
    QString documentCurrency = QStringLiteral("EUR");
    QVariantMap inCurrency(QVariantMap row) const {
        if (row.value("fac_mon").toString() == QLatin1String("EUR")) row["fac_mon"] = documentCurrency;
        return row;
    }

    // The engine of a profile over the current context, for the kind and range given.
    std::unique_ptr<editions::EditionEngine> engine(const QString& kind, const QString& deb, const QString& fin,
                                                    const editions::EditionProfile& profile = editions::standard_profile()) {
        gv().typ_doc = kind;
        gv().typ_doc2 = kind;
        gv().num_deb = deb;
        gv().num_fin = fin;
        auto e = std::make_unique<editions::EditionEngine>(profile, editions::context_from_globals(profile));
        e->open();
        return e;
    }
    // Prints a range with the given choices on the recording printer (no printer dialog: the
    // dialog of the company is answered by the script when there is one).
    int print(const QString& kind, const QString& deb, const QString& fin, editions::EditionChoices c = {},
              const editions::EditionProfile& profile = editions::standard_profile()) {
        auto e = engine(kind, deb, fin, profile);
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        return e->lance_edition(nullptr, c);
    }
    const print::Recording& rec() const { return recording.recording(); }
    // The text printed at (x, y), or "" when nothing is.
    QString at(double x, double y, int page = 0) const {
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.x == x && op.y == y && (page == 0 || op.page == page)) return op.text;
        return {};
    }
    void clearRecording() { const_cast<print::Recording&>(recording.recording()).clear(); }
    // Pages printed by the last document of the recording.
    int pages() const {
        int doc = 0, n = 0;
        for (const print::PrintOp& op : rec().ops()) doc = std::max(doc, op.document);
        for (const print::PrintOp& op : rec().ops())
            if (op.document == doc && op.kind == print::OpKind::Text) n = std::max(n, op.page);
        return n;
    }
    const print::PrintOp* printed(const QString& text) const { return rec().findText(text, 0); }
    QVariant headerField(const QString& file, const QString& no, const QString& field) const {
        return inst.open(file).scalar(QStringLiteral("select %1 from strface where fac_no = ? and fac_lg = 'ENT'").arg(field), {no});
    }

    Installation inst;
    db::Database mondrel;
    ScriptedMessages messages;
    print::ScriptedPrintDialog dialog;
    print::FixedPrinters printers{{{QStringLiteral("KORVALIS TEST"), QStringLiteral("winspool"), QStringLiteral("NUL:")}}};
    print::RecordingScope recording;
};

}  // namespace kv::test
