#include "integration/kind_run.h"
#include "data/settings.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "products/stock_entry.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

namespace kv::integration {

namespace {

// The first of `count` registration numbers after the highest of `prefix` in every product
// database of the company; the run is refused when the prefix's numbers cannot hold them.
qlonglong allocate_or_refuse(const Run& run, const QString& prefix, const QString& date, int count) {
    const std::optional<QString> first = products::allocate_registration(
        products::company_product_databases(run.c.mondrel, run.c.dataFolder), prefix, count);
    if (!first)
        run.refuse(QStringLiteral("les numéros d'immatriculation %1 ne suffisent pas pour %2 produits : les produits "
                                  "repris sont tous datés du %3, et la société n'a que 9999 numéros de ce préfixe pour "
                                  "toutes ses bases de produits, ceux déjà pris compris")
                       .arg(prefix)
                       .arg(count)
                       .arg(date));
    return first->toLongLong();
}

// What a new unit takes from its article.
struct UnitArticle {
    QString li1, tip, lpp, nho, typ, tar, supplier;
    QVariant cost, price;  // art_dpa, art_pv1
};
// The articles of the references given, read in one statement (the references bound as one
// list), keyed by db::nocase_key of the reference, the first row of each as a lookup by
// reference finds it.
QHash<QString, UnitArticle> unit_articles(const db::Database& db, const QSet<QString>& references) {
    QJsonArray list;
    for (const QString& r : references) list.append(r);
    QHash<QString, UnitArticle> out;
    out.reserve(references.size());
    db.forEachRow(QStringLiteral("select art_ref, art_li1, art_tip, art_lpp, art_nho, art_typ, art_tar, art_fou, art_dpa, "
                                 "art_pv1 from strarticle where art_ref in (select value from json_each(?)) order by rowid"),
                  {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))},
                  [&](const QStringList&, const QVariantList& v) {
                      const QString key = db::nocase_key(v.at(0).toString());
                      if (out.contains(key)) return;
                      out.insert(key, {v.at(1).toString(), v.at(2).toString(), v.at(3).toString(), v.at(4).toString(),
                                       v.at(5).toString(), v.at(6).toString(), v.at(7).toString(), v.at(8), v.at(9)});
                  });
    return out;
}

// The texts of its article a new unit carries: designation, LPP tips and code, nomenclature,
// type and tariff.
void set_article_texts(Row& row, const UnitArticle& a) {
    set(row, QStringLiteral("pro_li1"), a.li1);
    set(row, QStringLiteral("pro_tip"), a.tip);
    set(row, QStringLiteral("pro_lpp"), a.lpp);
    set(row, QStringLiteral("pro_nho"), a.nho);
    set(row, QStringLiteral("pro_typ"), a.typ);
    set(row, QStringLiteral("pro_tar"), a.tar);
}

}  // namespace

// Units made by a takeover ------------------------------------------------------------------------

namespace {

// The pseudo order the units of a stock takeover arrive by: its number (order and delivery
// note) and its date, which also gives the prefix of their registration numbers.
struct Takeover {
    QString order, date;
    QString key() const { return date.right(4) + date.mid(3, 2) + date.left(2); }  // "yyyyMMdd"
};

// Units to make from one line of a file or one row of a table (`line` 0): their article, how
// many, what the kind adds to the fields every taken-over unit has, and what follows each unit
// once it is added.
struct PlannedUnits {
    int line = 0;
    QString ref;
    int units = 0;
    std::function<void(Row&, const UnitArticle& article)> fill;
    std::function<void()> added;
};

QString eight(qlonglong n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// The making pass of every stock takeover: one block of registration numbers for all the units
// (refused whole when it cannot be had), then the units in their order, each counted.
void make_units(Run& run, const Takeover& t, const QString& madeBy, const QVector<PlannedUnits>& planned) {
    int total = 0;
    QSet<QString> references;
    for (const PlannedUnits& u : planned) {
        total += u.units;
        if (u.units > 0) references.insert(u.ref);
    }
    if (total == 0) return;
    const QHash<QString, UnitArticle> articles = unit_articles(run.c.mondrel, references);
    qlonglong number = allocate_or_refuse(run, products::registration_prefix(t.date), t.date, total);
    // The checks give way to the count of the units made.
    ui::Progress& made = run.count(kUnitsProgress, total);
    const QString day = run.c.today.toString(QStringLiteral("yyyyMMdd"));
    // What every unit of the takeover carries alike: each unit's row starts from it, and the
    // insert writes it once, with the empty fields most units have.
    Row common;
    for (const char* f : {"num_cde", "num_liv"}) set(common, QString::fromLatin1(f), t.order);
    for (const char* f : {"dat_cde", "dat_liv", "dat_dlv"}) set(common, QString::fromLatin1(f), t.date);
    for (const char* f : {"tri_cde", "tri_liv", "tri_dlv"}) set(common, QString::fromLatin1(f), t.key());
    set_unit_defaults(common);
    set(common, QStringLiteral("dat_cre"), day);
    Row fixed = common;
    set(fixed, QStringLiteral("pie_art"), 0);
    for (const char* f : {"ino_cer", "pee_cer", "reg_art", "clt_dep", "nom_dep", "nbl_dep", "num_vte", "clt_vte", "ref_vte",
                          "reg_clt", "reg_dat", "fou_imm", "fou_ref", "reg_pat", "fam_dep", "dat_vte", "tri_vte", "imm_sam",
                          "fou_sam", "ann_sam"})
        set(fixed, QString::fromLatin1(f), QString());
    RowInserter units(run.c.mondrel, QStringLiteral("strproduit"), fixed);
    for (const PlannedUnits& u : planned) {
        run.at(u.line);
        run.names(QStringLiteral("référence"), u.ref);
        if (u.units == 0) continue;
        const UnitArticle a = articles.value(db::nocase_key(u.ref));
        Row row{{QStringLiteral("imm_art"), QString()}, {QStringLiteral("ref_art"), u.ref}};
        row.append(common);
        set(row, QStringLiteral("fou_cde"), a.supplier);
        set_article_texts(row, a);
        set(row, QStringLiteral("pro_vte"), a.price);
        set(row, QStringLiteral("mot_pas"), madeBy);
        u.fill(row, a);
        for (int i = 0; i < u.units; ++i) {
            const ui::Progress::Step turn(made);
            row[0].second = eight(number++);
            units.add(row);
            if (u.added) u.added();
            ++run.out.count;
            if (run.c.afterUnit) run.c.afterUnit(run.out.count);
        }
    }
}

}  // namespace

// "3", "6", "C": stock takeovers from a file ----------------------------------------------------

namespace {

struct StockProfile {
    int fields = 7;
    enum class Ref { AsRead, Trimmed, TrimmedB } ref = Ref::AsRead;
    enum class Depot { AsRead, Padded, Padded880 } depot = Depot::AsRead;
    enum class Expiry { MonthYear, FullDate, YearMonth } expiry = Expiry::MonthYear;
    bool farExpiryWhenEmpty = false;  // "01/12/2099" and "2099/12" for an empty expiry
    Takeover takeover;
    bool fixedCreator = false;        // "HOV" instead of the signed-in user
    bool clientDepots = false;        // depots 571, 680, 990 belong to clients
};

StockProfile stock_profile(const QString& kind) {
    using P = StockProfile;
    if (kind == QLatin1String("3"))
        return {7, P::Ref::AsRead, P::Depot::AsRead, P::Expiry::MonthYear, false,
                {QStringLiteral("INVKSTR"), QStringLiteral("01/02/2015")}, false, false};
    if (kind == QLatin1String("6"))
        return {7, P::Ref::TrimmedB, P::Depot::Padded, P::Expiry::FullDate, true,
                {QStringLiteral("INVQML"), QStringLiteral("01/02/2015")}, false, false};
    return {9, P::Ref::Trimmed, P::Depot::Padded880, P::Expiry::YearMonth, true,
            {QStringLiteral("INVNVT"), QStringLiteral("01/04/2016")}, true, true};
}

QString stock_reference(const StockProfile& p, const QString& read) {
    if (p.ref == StockProfile::Ref::AsRead) return read;
    QString r = read.trimmed();
    if (p.ref == StockProfile::Ref::TrimmedB && r.startsWith(QLatin1String("B-"))) r = QStringLiteral("B") + r.mid(2);
    return r;
}

QString stock_depot(const StockProfile& p, const QString& read) {
    if (p.depot == StockProfile::Depot::AsRead) return read;
    QString d = read;
    if (p.depot == StockProfile::Depot::Padded880 && d.trimmed() == QLatin1String("880")) d = QStringLiteral("990");
    return pad_code(d, 3);
}

struct Expiry {
    QString number, steril, expiry;  // num_ste, dat_ste, dat_per
    bool ok = true;
};

Expiry stock_expiry(const StockProfile& p, const QString& e) {
    Expiry out;
    if (e.isEmpty()) {
        if (p.farExpiryWhenEmpty) out = {QStringLiteral("01/12/2099"), QStringLiteral("2099/12"), QStringLiteral("2099/12")};
        return out;
    }
    static const QRegularExpression monthYear(QStringLiteral("^(0[1-9]|1[0-2])/(\\d{4})$"));
    static const QRegularExpression yearMonth(QStringLiteral("^(\\d{4})/(0[1-9]|1[0-2])$"));
    switch (p.expiry) {
    case StockProfile::Expiry::MonthYear:
        if (!monthYear.match(e).hasMatch()) out.ok = false;
        else out = {QStringLiteral("01/") + e, e.right(4) + QStringLiteral("/") + e.left(2), {}};
        break;
    case StockProfile::Expiry::FullDate:
        if (!ui::parse_french_date(e).isValid() || e.size() != 10) out.ok = false;
        else out = {e, e.right(4) + QStringLiteral("/") + e.mid(3, 2), {}};
        break;
    case StockProfile::Expiry::YearMonth:
        if (!yearMonth.match(e).hasMatch()) out.ok = false;
        else out = {QStringLiteral("01/") + e.right(2) + QStringLiteral("/") + e.left(4), e, {}};
        break;
    }
    out.expiry = out.steril;
    return out;
}

struct ClientDepot {
    QString client, name;
};

// The depots that belong to clients, with the name the setting gives each one.
QHash<QString, ClientDepot> client_depots(const QString& programFolder) {
    struct Entry {
        const char* depot;
        const char* client;
        const char* setting;
    };
    static const Entry entries[] = {{"571", "920187", setting_key::NuvethDepot571},
                                    {"680", "920134", setting_key::NuvethDepot680},
                                    {"990", "920385", setting_key::NuvethDepot990}};
    QHash<QString, ClientDepot> depots;
    for (const Entry& e : entries) {
        const QString depot = QString::fromLatin1(e.depot);
        depots.insert(depot, {QString::fromLatin1(e.client),
                              data::setting(programFolder, QLatin1String(e.setting), QStringLiteral("DEPOT ") + depot)
                                  .toString()});
    }
    return depots;
}

// How many units a quantity gives: one per started unit of the leading number (2.5 gives 3).
int unit_count(double q) {
    if (!(q > 0)) return 0;
    const double n = std::ceil(q);
    return n > 1e6 ? 1000000 : static_cast<int>(n);
}

// The fields a unit of a stock file carries beyond those of every takeover: its lot, expiry,
// depot (with the client of a client's depot) and purchase price, the certificate and sale
// fields empty.
void set_stock_fields(Row& row, const StockProfile& p, const QHash<QString, ClientDepot>& depots, const QString& depot,
                      const QString& lot, const Expiry& e, const QVariant& price) {
    for (const char* empty : {"ino_cer", "pee_cer", "reg_art"})
        set(row, QString::fromLatin1(empty), QString());
    set(row, QStringLiteral("pie_art"), 0);
    set(row, QStringLiteral("lot_art"), lot);
    set(row, QStringLiteral("num_ste"), e.number);
    set(row, QStringLiteral("dat_ste"), e.steril);
    set(row, QStringLiteral("dat_per"), e.expiry);
    set(row, QStringLiteral("num_dep"), depot);
    const bool clientDepot = p.clientDepots && depots.contains(depot);
    if (!p.clientDepots) {
        set(row, QStringLiteral("clt_dep"), QString());
        set(row, QStringLiteral("nom_dep"), QString());
    } else if (clientDepot) {
        set(row, QStringLiteral("clt_dep"), depots.value(depot).client);
        set(row, QStringLiteral("nom_dep"), depots.value(depot).name.left(10));
    }
    const QString note = p.clientDepots ? QStringLiteral("999999") : QString();
    set(row, QStringLiteral("nbl_dep"), note);
    set(row, QStringLiteral("num_vte"), note);
    if (!p.clientDepots) set(row, QStringLiteral("clt_vte"), QString());
    else if (clientDepot) set(row, QStringLiteral("clt_vte"), depots.value(depot).client);
    for (const char* empty : {"ref_vte", "reg_clt", "reg_dat", "fou_imm", "fou_ref", "reg_pat"})
        set(row, QString::fromLatin1(empty), QString());
    set(row, QStringLiteral("pro_pac"), price);
}

}  // namespace

RunResult integ_stock_fichier(const RunContext& c, const QString& kind) {
    return guarded(c, kind, true, [&](Run& run, const IntegrationFile& file) {
        const StockProfile p = stock_profile(kind);
        const QHash<QString, ClientDepot> depots = p.clientDepots ? client_depots(c.programFolder)
                                                                  : QHash<QString, ClientDepot>();
        // Check pass: every reference known, every expiry and price readable; nothing written.
        QVector<PlannedUnits> planned;
        QSet<QString> depots_known, clients_checked;
        bool unknown = false;
        const QSet<QString> articles = reference_keys(c.mondrel, QStringLiteral("select art_ref from strarticle"));
        QHash<QString, Expiry> expiries;
        each_line(run, file, p.fields, 7, [&](const FileLine& l, const QStringList& f) {
            const QString ref = stock_reference(p, field(f, 1));
            run.names(QStringLiteral("référence"), ref);
            if (!articles.contains(db::nocase_key(ref))) {
                run.out.notices << line_head(c.filePath, l.number) + QStringLiteral("référence inconnue ") + ref;
                unknown = true;
                return;
            }
            // A file gives a few expiries over many lines: each text is read once.
            auto known = expiries.constFind(field(f, 5));
            if (known == expiries.constEnd()) known = expiries.insert(field(f, 5), stock_expiry(p, field(f, 5)));
            const Expiry e = known.value();
            if (!e.ok) run.refuse(QStringLiteral("la date de péremption « %1 » est illisible").arg(field(f, 5)));
            QVariant price;
            if (!field(f, 7).trimmed().isEmpty()) price = two_decimals(price_or_refuse(run, field(f, 7), QStringLiteral("le prix d'achat")));
            // A quantity is a number of 0 or more ("2,5" gives 3 units, 0 none); a negative one
            // or a text that is no number is refused, never read as no unit.
            const std::optional<double> quantity = ui::parse_number(field(f, 6).trimmed());
            if (!quantity || *quantity < 0 || *quantity > 1e6)
                run.refuse(QStringLiteral("la quantité « %1 » n'est pas un nombre de produits (0 à 1 000 000)").arg(field(f, 6)));
            const QString depot = stock_depot(p, field(f, 2));
            if (!depot.isEmpty() && depot != QLatin1String("000") && !depots_known.contains(depot)) {
                if (c.mondrel.scalar(QStringLiteral("select count(*) from strparam where cod_par = 'D' and num_par = ?"), {depot})
                        .toInt() == 0)
                    run.refuse(QStringLiteral("le dépôt %1 n'existe pas dans la liste des dépôts").arg(depot));
                depots_known.insert(depot);
            }
            if (p.clientDepots && depots.contains(depot) && !clients_checked.contains(depot)) {
                require_code(run, QStringLiteral("strclient"), QStringLiteral("clt_cod"), depots.value(depot).client,
                             QStringLiteral("le client du dépôt %1,").arg(depot));
                clients_checked.insert(depot);
            }
            const int units = unit_count(*quantity);
            if (units == 0) return;  // a line of no unit is checked and makes nothing
            const QString lot = field(f, 4).toUpper();
            planned.push_back({l.number, ref, units,
                               [&p, &depots, depot, lot, e, price](Row& row, const UnitArticle&) {
                                   set_stock_fields(row, p, depots, depot, lot, e, price);
                               },
                               {}});
        });
        run.line = 0;
        if (unknown)
            throw Refusal{QStringLiteral("intégration du stock impossible, des références sont inconnues"), true};
        make_units(run, p.takeover, p.fixedCreator ? QStringLiteral("HOV") : creator(c.user), planned);
    });
}

// "8": stock takeover through the codification -------------------------------------------------------

namespace {

// The fields a unit taken over from the source table carries beyond those of every takeover:
// the depot and client the codification gives, the cost of its article, and the fields of the
// source unit it keeps; the other placement and sale fields empty.
void set_codified_unit_fields(Row& row, const db::Database& db, qint64 source, const QString& depot,
                              const QString& client, const QString& clientName, const UnitArticle& article) {
    static const char* copied[] = {"ino_cer", "pee_cer", "reg_art", "pie_art", "ind_ste", "lot_art", "num_ste",
                                   "dat_ste", "dat_per", "num_conf", "fab_cau", "fab_con", "nof_art"};
    set(row, QStringLiteral("num_dep"), depot);
    set(row, QStringLiteral("clt_dep"), client);
    set(row, QStringLiteral("nom_dep"), clientName);
    for (const char* f : {"fam_dep", "nbl_dep", "num_vte", "clt_vte", "dat_vte", "tri_vte", "ref_vte", "reg_clt",
                          "reg_dat", "reg_pat", "fou_imm", "fou_ref", "imm_sam", "fou_sam", "ann_sam"})
        set(row, QString::fromLatin1(f), QString());
    set(row, QStringLiteral("pro_pac"), article.cost);
    db::Recordset u = db.openRecordset(QStringLiteral("select * from strproduitVL where rowid = ?"), {source});
    for (const char* f : copied) set(row, QString::fromLatin1(f), u.value(QString::fromLatin1(f)));
}

// The source unit once taken over: sold to the takeover, so that no later run takes it again.
void mark_taken_over(const db::Database& db, qint64 source) {
    execute_counted(db, QStringLiteral("strproduitVL"),
                    QStringLiteral("update strproduitVL set tes_vte = 'O', num_dep = 'HOV', clt_dep = '999999', "
                                   "nom_dep = 'I-KESTRAN', nbl_dep = '999999', num_vte = '999999', clt_vte = '999999', "
                                   "dat_vte = '31/01/2015', tri_vte = '20150131', ref_vte = 'I-KESTRAN' where rowid = ?"),
                    {source});
}

}  // namespace

RunResult integ_stocks_codification(const RunContext& c) {
    return guarded(c, QStringLiteral("8"), false, [&](Run& run, const IntegrationFile&) {
        QVector<PlannedUnits> taken;
        ui::Progress& checked = run.count(
            kStocksProgress, c.mondrel.scalar(QStringLiteral("select count(*) from strproduitVL where tes_vte = 'N'")).toInt());
        // Checks, in the order of the source numbers; each runs whatever the others found.
        for (db::Recordset s = c.mondrel.openRecordset(QStringLiteral(
                 "select rowid as rid, imm_art, ref_art, fou_cde, num_dep from strproduitVL where tes_vte = 'N' "
                 "order by imm_art, rowid"));
             !s.eof(); s.moveNext()) {
            const ui::Progress::Step turn(checked);
            bool out = false;
            const QString imm = s.text(QStringLiteral("imm_art"));
            const QString ref = s.text(QStringLiteral("ref_art"));
            const QVariant family = c.mondrel.scalar(
                QStringLiteral("select art_fam from strarticle where art_ref = ? order by rowid limit 1"), {ref});
            if (!family.isValid()) {
                out = true;
            } else {
                const Codification fam = cherche_codification(c.mondrel, QStringLiteral("A"), family.toString());
                if (fam.found() && fam.value == kNotTaken) out = true;
            }
            if (!codified_supplier(run, QStringLiteral("Immat : ") + imm, s.text(QStringLiteral("fou_cde")))) out = true;
            QString depot = s.text(QStringLiteral("num_dep")), client, clientName;
            if (depot != QLatin1String("001")) {
                const Codification dep = cherche_codification(c.mondrel, QStringLiteral("D"), depot);
                if (!dep.found()) {
                    run.out.notices << QStringLiteral("Immat : ") + imm + QStringLiteral(" Depot Veldrin : ") + depot +
                                           QStringLiteral(" inconnu dans codification");
                    out = true;
                } else if (dep.value == kNotTaken) {
                    out = true;
                } else {
                    depot = dep.value;
                    db::Recordset k = c.mondrel.openRecordset(
                        QStringLiteral("select clt_cod, clt_nom from strclient where clt_dep = ? order by rowid limit 2"), {depot});
                    if (k.eof()) {
                        run.out.notices << QStringLiteral("le depot ") + depot + QStringLiteral(" n'a pas de client rattaché");
                        out = true;
                    } else {
                        client = pad_code(k.text(QStringLiteral("clt_cod")), 6);
                        clientName = k.text(QStringLiteral("clt_nom")).left(10);
                        k.moveNext();
                        if (!k.eof()) {
                            run.out.notices << QStringLiteral("plusieurs clients ont le depot : ") + depot;
                            out = true;
                        }
                    }
                }
            }
            if (out) continue;
            const qint64 source = s.value(QStringLiteral("rid")).toLongLong();
            taken.push_back({0, ref, 1,
                             [&c, source, depot, client, clientName](Row& row, const UnitArticle& a) {
                                 set_codified_unit_fields(row, c.mondrel, source, depot, client, clientName, a);
                             },
                             [&c, source] { mark_taken_over(c.mondrel, source); }});
        }
        make_units(run, {QStringLiteral("INVVLD"), QStringLiteral("01/02/2015")}, creator(c.user), taken);
    });
}

}  // namespace kv::integration
