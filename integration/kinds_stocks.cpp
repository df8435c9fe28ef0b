#include "integration/kind_run.h"
#include "data/coded_lists.h"
#include "data/client_units.h"
#include "data/settings.h"
#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "products/stock_entry.h"
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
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

// The registration numbers of the units a takeover made, first and last (none made: empty).
struct MadeUnits {
    QString first, last;
};

// The making pass of every stock takeover: one block of registration numbers for all the units
// (refused whole when it cannot be had), then the units in their order, each counted, all of
// them into the main database.
MadeUnits make_units(Run& run, const Takeover& t, const QString& madeBy, const QVector<PlannedUnits>& planned) {
    int total = 0;
    QSet<QString> references;
    for (const PlannedUnits& u : planned) {
        total += u.units;
        if (u.units > 0) references.insert(u.ref);
    }
    if (total == 0) return {};
    const QHash<QString, UnitArticle> articles = unit_articles(run.c.mondrel, references);
    qlonglong number = allocate_or_refuse(run, products::registration_prefix(t.date), t.date, total);
    const MadeUnits range{eight(number), eight(number + total - 1)};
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
    return range;
}

// Where the units of a takeover go. A unit entered for a zone client's depot stands in the
// product file of that client's zone, where the client's placement confirmations take it; any
// other unit (the company's stock, a client of the main files, a depot that is nobody's or
// several clients') stays in the main database. Whose unit it is follows the one rule of every
// run that moves a client's units: the client it names, else the client whose own depot it
// stands in. The units are made in the main database, then those of zone clients are moved into
// their zones' files inside the run's own transaction, over the files attached before it began:
// the move checks every product file of the company for their keys, and the run commits whole
// or not at all. The owners the files were attached for are read before the transaction, where
// another workstation may still change a client: inside it they are read again, and a depot
// whose owner or zone is no longer the one planned refuses the run.
class TakeoverFiles {
public:
    explicit TakeoverFiles(const RunContext& c) : c_(c) {}

    // Before the run's transaction: a depot the run may make units in, with the client they name.
    void plan(const QString& depot, const QString& client) {
        const std::optional<Owner> o = owner(depot, client);
        planned_.insert(depot.trimmed(), o);
        if (!o || o->path.isEmpty() || !QFileInfo(o->path).isFile()) return;
        if (!files_) files_.emplace(c_.mondrel);
        files_->add(o->path);
    }
    // Still before the transaction: the files planned, attached to the main database's connection.
    // The clients are read again by the first check, inside the transaction.
    void attach() {
        if (files_) files_->attach();
        forgetClients();
    }

    // In the run, before any unit is made: units of the depot naming the client go where their
    // owner is; refused when that is a zone whose file cannot receive them. `what` names the
    // unit for a run that reads no file.
    void check(const Run& run, const QString& depot, const QString& client, const QString& what = QString()) {
        const std::optional<Owner> o = owner(depot, client);
        // A depot no plan met (a source unit come since) was planned to stay in the main database.
        const std::optional<Owner> planned = planned_.value(depot.trimmed());
        if (!sameOwner(o, planned))
            throw Refusal{QStringLiteral("Le client %1 du dépôt %2 a changé de zone ou de dépôt sur un autre poste pendant "
                                         "l'intégration : rien n'a été intégré. Relancez l'intégration.")
                              .arg(o ? o->client : planned->client, depot.trimmed())};
        if (!o) return;
        if (o->path.isEmpty())
            run.refuse(what + QStringLiteral("le client %1 du dépôt %2 est de la zone « %3 », qui n'est pas une zone de la "
                                             "liste des zones : ses produits ne peuvent pas y être repris")
                                  .arg(o->client, depot.trimmed(), o->zone));
        if (!files_ || files_->schema(o->path).isEmpty())
            run.refuse(what + QStringLiteral("la base %1 de la zone %2 est absente du dossier des données : les produits du "
                                             "dépôt %3 du client %4 ne peuvent pas y entrer (remettez-la en place depuis "
                                             "une sauvegarde)")
                                  .arg(QFileInfo(o->path).fileName(), o->zone, depot.trimmed(), o->client));
        taking_.insert(o->client);
    }

    // Once the units numbered first to last are made in the main database: the units of the zone
    // clients the checks met moved into their zones' files, each file counted in the run's rows.
    void move(Run& run, const MadeUnits& made) {
        if (made.first.isEmpty() || taking_.isEmpty() || !files_) return;
        run.at(0);
        QMap<QString, QList<data::UnitFilter>> byFile;  // zone file -> its clients' units
        for (const QString& client : taking_) {
            const Owner& o = owners_.value(client);
            byFile[o.path] << data::client_units_filter(sharedDepots_, o.client, {o.ownDepot});
        }
        for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
            const data::UnitFilter owned = data::any_of_filters(it.value());
            const data::UnitFilter units{QStringLiteral("imm_art >= ? and imm_art <= ? and (%1)").arg(owned.condition),
                                         QVariantList{made.first, made.last} + owned.values};
            const QString name = QFileInfo(it.key()).fileName();
            try {
                const int moved = data::move_units_in(c_.mondrel, QStringLiteral("main"), files_->schema(it.key()), units,
                                                      name)
                                      .moved;
                WriteCount::moved(c_.mondrel, QStringLiteral("strproduit"), name, moved);
            } catch (const db::DbError& e) {
                run.refuse(QStringLiteral("les produits repris pour les clients de la zone ne peuvent pas entrer dans %1 : %2")
                               .arg(name, e.text()));
            }
        }
    }

private:
    struct Owner {
        QString client, ownDepot, zone;
        QString path;  // its zone's product file; empty when the zone is not one of list "Z"
    };
    struct Client {
        QString depot, zone;
    };

    // The zone client whose units they are, or nothing when they stay in the main database.
    std::optional<Owner> owner(const QString& depot, const QString& client) {
        if (data::is_company_depot(depot)) return std::nullopt;
        readClients();
        QString code = client.trimmed();
        if (code.isEmpty()) {
            // Units naming no client are those of the client whose own depot it is, if only one.
            const QStringList holders = holders_.value(depot.trimmed());
            if (holders.size() != 1) return std::nullopt;
            code = holders.front();
        }
        if (const auto known = owners_.constFind(code); known != owners_.constEnd()) return known.value();
        const auto c = clients_.constFind(code);
        if (c == clients_.constEnd()) return std::nullopt;
        const QString zone = c->zone.trimmed();
        if (zone.isEmpty() || zone == data::kNoZone) return std::nullopt;
        const Owner o{code, c->depot, zone, data::zone_database_path(c_.mondrel, c_.dataFolder, zone)};
        owners_.insert(code, o);
        return o;
    }

    static bool sameOwner(const std::optional<Owner>& a, const std::optional<Owner>& b) {
        if (!a || !b) return !a && !b;
        return a->client == b->client && a->zone == b->zone && a->path == b->path;
    }

    void forgetClients() {
        read_ = false;
        clients_.clear();
        holders_.clear();
        sharedDepots_.clear();
        owners_.clear();
    }

    void readClients() {
        if (read_) return;
        read_ = true;
        c_.mondrel.forEachRow(
            QStringLiteral("select clt_cod, coalesce(trim(clt_dep), ''), coalesce(clt_zone, '') from strclient order by rowid"),
            {}, [&](const QStringList&, const QVariantList& v) {
                const QString code = v.at(0).toString().trimmed();
                if (clients_.contains(code)) return;
                clients_.insert(code, {v.at(1).toString(), v.at(2).toString()});
                if (!data::is_company_depot(v.at(1).toString())) holders_[v.at(1).toString()] << code;
            });
        sharedDepots_ = data::shared_depots(c_.mondrel);
    }

    const RunContext& c_;
    bool read_ = false;
    QHash<QString, Client> clients_;          // by code
    QHash<QString, QStringList> holders_;     // own depot -> the clients holding it
    QSet<QString> sharedDepots_;
    QHash<QString, Owner> owners_;            // zone clients met, by code
    QSet<QString> taking_;                    // those whose units the run makes
    QHash<QString, std::optional<Owner>> planned_;  // depot (trimmed) -> its owner as the plan read it
    std::optional<data::MoveFiles> files_;
};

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
    const StockProfile p = stock_profile(kind);
    const QHash<QString, ClientDepot> depots = p.clientDepots ? client_depots(c.programFolder)
                                                              : QHash<QString, ClientDepot>();
    // The client a unit of the depot names: that of a client's depot of the kind, else none.
    const auto namedClient = [&](const QString& depot) {
        return p.clientDepots && depots.contains(depot) ? depots.value(depot).client : QString();
    };
    TakeoverFiles places(c);
    // The zone files the lines' depots need, attached before the run's transaction.
    const auto before = [&](Run&, const IntegrationFile& file) {
        for (const FileLine& l : file.lines) {
            const QString depot = stock_depot(p, field(split_fields(l.text, p.fields, 7), 2));
            places.plan(depot, namedClient(depot));
        }
        places.attach();
    };
    return guarded(c, kind, true, [&](Run& run, const IntegrationFile& file) {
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
                if (!data::list_holds(c.mondrel, QStringLiteral("D"), depot))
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
            places.check(run, depot, namedClient(depot));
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
        places.move(run, make_units(run, p.takeover, p.fixedCreator ? QStringLiteral("HOV") : creator(c.user), planned));
    }, before);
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

// The depot of our own a source depot stands for, through the codification "D", and the client
// whose own depot it is: the main stock "001" as it is; otherwise nothing taken (`notice` says
// why, when the report names it) unless the codification gives a depot with one client.
struct CodifiedDepot {
    QString depot, client, clientName;
    bool taken = true;
    QString notice;
};
CodifiedDepot codified_depot(const db::Database& db, const QString& imm, const QString& sourceDepot) {
    CodifiedDepot d{sourceDepot};
    if (sourceDepot == QLatin1String("001")) return d;
    const Codification dep = cherche_codification(db, QStringLiteral("D"), sourceDepot);
    d.taken = false;
    if (!dep.found()) {
        d.notice = QStringLiteral("Immat : ") + imm + QStringLiteral(" Depot Veldrin : ") + sourceDepot +
                   QStringLiteral(" inconnu dans codification");
        return d;
    }
    if (dep.value == kNotTaken) return d;
    d.depot = dep.value;
    db::Recordset k = db.openRecordset(
        QStringLiteral("select clt_cod, clt_nom from strclient where clt_dep = ? order by rowid limit 2"), {d.depot});
    if (k.eof()) {
        d.notice = QStringLiteral("le depot ") + d.depot + QStringLiteral(" n'a pas de client rattaché");
        return d;
    }
    d.client = pad_code(k.text(QStringLiteral("clt_cod")), 6);
    d.clientName = k.text(QStringLiteral("clt_nom")).left(10);
    k.moveNext();
    if (!k.eof()) {
        d.notice = QStringLiteral("plusieurs clients ont le depot : ") + d.depot;
        return d;
    }
    d.taken = true;
    return d;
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
    TakeoverFiles places(c);
    // The zone files the source units' depots need, attached before the run's transaction.
    const auto before = [&](Run&, const IntegrationFile&) {
        c.mondrel.forEachRow(QStringLiteral("select distinct num_dep from strproduitVL where tes_vte = 'N'"), {},
                             [&](const QStringList&, const QVariantList& v) {
                                 const CodifiedDepot d = codified_depot(c.mondrel, QString(), v.at(0).toString());
                                 if (d.taken) places.plan(d.depot, d.client);
                             });
        places.attach();
    };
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
            const CodifiedDepot d = codified_depot(c.mondrel, imm, s.text(QStringLiteral("num_dep")));
            if (!d.notice.isEmpty()) run.out.notices << d.notice;
            if (!d.taken) out = true;
            if (out) continue;
            places.check(run, d.depot, d.client, QStringLiteral("Immat : %1 : ").arg(imm));
            const QString depot = d.depot, client = d.client, clientName = d.clientName;
            const qint64 source = s.value(QStringLiteral("rid")).toLongLong();
            taken.push_back({0, ref, 1,
                             [&c, source, depot, client, clientName](Row& row, const UnitArticle& a) {
                                 set_codified_unit_fields(row, c.mondrel, source, depot, client, clientName, a);
                             },
                             [&c, source] { mark_taken_over(c.mondrel, source); }});
        }
        places.move(run, make_units(run, {QStringLiteral("INVVLD"), QStringLiteral("01/02/2015")}, creator(c.user), taken));
    }, before);
}

}  // namespace kv::integration
