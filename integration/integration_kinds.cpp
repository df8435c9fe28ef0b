#include "integration/integration_kinds.h"

#include "data/client_units.h"
#include "data/settings.h"
#include "data/text_file.h"
#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "integration/integration_file.h"
#include "integration/integration_writers.h"
#include "master/cltges_units.h"
#include "master/tarif_grid.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "platform/ui/progress.h"
#include "platform/ui/run_report.h"
#include "products/stock_entry.h"
#include "shell/connexion_rules.h"
#include "shell/signin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <optional>

namespace kv::integration {

namespace {

// A refusal of the whole run: nothing is written. `keepNotices` keeps the line messages that
// explain it (the unknown references of a stock file).
struct Refusal {
    QString text;
    bool keepNotices = false;
};

const QString kNothing = QStringLiteral(" : rien n'a été intégré");

// The titles of the progress windows of the runs.
const QString kFileProgress = QStringLiteral("Intégration du fichier");
const QString kArticlesProgress = QStringLiteral("Intégration des articles");
const QString kStocksProgress = QStringLiteral("Intégration des stocks");
const QString kUnitsProgress = QStringLiteral("Création des produits");
const QString kGridProgress = QStringLiteral("Génération de la grille des tarifs");

// Everything a run shares: the result being built, the line being processed, for the
// messages, and the progress window of the pass under way.
struct Run {
    const RunContext& c;
    QString kind;
    RunResult out;
    int line = 0;
    QString named;  // what the line names ("référence « PTH-01 » : "), for its refusal
    std::optional<ui::Progress> progress;
    QString fileName() const { return c.filePath; }
    // The line under way: its number, and nothing named yet.
    void at(int number) {
        line = number;
        named.clear();
    }
    void names(const QString& what, const QString& code) {
        named = code.trimmed().isEmpty() ? QString() : QStringLiteral("%1 « %2 » : ").arg(what, code.trimmed());
    }
    // A new count (the window of the pass before it closes first).
    ui::Progress& count(const QString& title, qsizetype total) {
        progress.reset();
        return progress.emplace(title, static_cast<int>(total));
    }
    [[noreturn]] void refuse(const QString& why) const {
        throw Refusal{line > 0 ? line_head(fileName(), line) + named + why + kNothing : why + kNothing};
    }
};

// The journal of the completed files.
bool already_integrated(const db::Database& db, const QString& kind, const QByteArray& digest, QString* when) {
    db::Recordset r = db.openRecordset(
        QStringLiteral("select integ_date, integ_user from strinteg where integ_typ = ? and integ_empreinte = ? order by rowid"),
        {kind, QString::fromLatin1(digest.toHex())});
    if (r.eof()) return false;
    *when = QStringLiteral("le %1 par %2").arg(r.text(QStringLiteral("integ_date")), r.text(QStringLiteral("integ_user")));
    return true;
}

void record_integrated(const db::Database& db, const QString& kind, const QString& file, const QByteArray& digest,
                       const QString& user, const QDate& today, int count) {
    insert_row(db, QStringLiteral("strinteg"),
               {{QStringLiteral("integ_typ"), kind},
                {QStringLiteral("integ_fic"), QFileInfo(file).fileName().left(255)},
                {QStringLiteral("integ_empreinte"), QString::fromLatin1(digest.toHex())},
                {QStringLiteral("integ_date"), ui::format_french_date(today)},
                {QStringLiteral("integ_user"), creator(user)},
                {QStringLiteral("integ_nb"), count}});
}

// The right, the file, the journal and the transaction around the body of a kind. `refuseRerun`
// refuses a file already integrated by this kind.
RunResult guarded(const RunContext& c, const QString& kind, bool refuseRerun,
                  const std::function<void(Run&, const IntegrationFile&)>& body) {
    Run run{c, kind, {}};
    if (!may_integrate(c.profile)) {
        run.out.message = kNoRight;
        return run.out;
    }
    const KindInfo* info = find_kind(kind);
    IntegrationFile file;
    if (info && info->readsFile) {
        file = read_integration_file(c.filePath, true);
        if (!file.ok()) {
            run.out.message = file.error;
            return run.out;
        }
    }
    WriteCount written;
    try {
        db::in_transaction(c.mondrel, [&] {
            // Checked under the run's write lock: two workstations given the same file cannot
            // both integrate it.
            QString when;
            if (refuseRerun && info && info->readsFile && already_integrated(c.mondrel, kind, file.digest, &when))
                throw Refusal{QStringLiteral("Le fichier « %1 » a déjà été intégré %2 : il n'est pas intégré une seconde fois")
                                  .arg(QFileInfo(c.filePath).fileName(), when)};
            // A file is counted by its lines; the kinds that read a table count their rows.
            if (info && info->readsFile) run.count(kFileProgress, file.lines.size());
            body(run, file);
            run.progress.reset();
            run.line = 0;
            // A file that gave nothing is not recorded: once corrected it can be integrated.
            if (info && info->readsFile && run.out.count > 0)
                record_integrated(c.mondrel, kind, c.filePath, file.digest, c.user, c.today, run.out.count);
        });
        run.out.ok = true;
        run.out.message = end_message(kind, run.out.count);
        if (info && info->readsFile && !file.header.isEmpty())
            run.out.headerPassed = data::header_line_passed(c.filePath, file.header);
        for (const auto& t : written.tables())
            if (!t.first.startsWith(QLatin1String("strinteg "))) run.out.written.append(t);
    } catch (const Refusal& r) {
        run.progress.reset();
        if (!r.keepNotices) run.out.notices.clear();
        run.out.ok = false;
        run.out.count = 0;
        run.out.message = r.text;
    } catch (const db::DbError& e) {
        run.progress.reset();
        run.out.notices.clear();
        run.out.ok = false;
        run.out.count = 0;
        const QString head = run.line > 0 ? line_head(c.filePath, run.line) + run.named : QString();
        run.out.message = head + QStringLiteral("erreur de la base de données (%1)").arg(e.text()) + kNothing;
    }
    return run.out;
}

QString field(const QStringList& f, int n) { return f.value(n - 1); }

// The keys of a query's first column read once, folded as a NOCASE column compares them.
QSet<QString> reference_keys(const db::Database& db, const QString& sql) {
    QSet<QString> out;
    db.forEachRow(sql, {}, [&](const QStringList&, const QVariantList& v) { out.insert(db::nocase_key(v.at(0).toString())); });
    return out;
}

// The lines of a file in their order: each one is counted on the progress window, becomes the
// line under way and is handed over split into its fields (`closing` as split_fields takes it).
using LineBody = std::function<void(const FileLine&, const QStringList&)>;
void each_line(Run& run, const IntegrationFile& file, int fields, int closing, const LineBody& body) {
    for (const FileLine& l : file.lines) {
        const ui::Progress::Step turn(*run.progress);
        run.at(l.number);
        body(l, split_fields(l.text, fields, closing));
    }
}
void each_line(Run& run, const IntegrationFile& file, int fields, const LineBody& body) {
    each_line(run, file, fields, fields, body);
}

double amount_or_refuse(const Run& run, const QString& text, const QString& what) {
    const std::optional<double> v = file_amount(text);
    if (!v) run.refuse(QStringLiteral("%1 « %2 » n'est pas un nombre").arg(what, text));
    return *v;
}

// A price of a file: a number, not negative (a credit is never given through a file's price).
double price_or_refuse(const Run& run, const QString& text, const QString& what) {
    const double v = amount_or_refuse(run, text, what);
    if (v < 0) run.refuse(QStringLiteral("%1 « %2 » est négatif").arg(what, text));
    return v;
}

// A code the run writes as it is fixed in the kind (a supplier, a client of a depot): it must
// be there before anything is written.
[[noreturn]] void refuse_missing_code(const Run& run, const QString& code, const QString& what) {
    run.refuse(QStringLiteral("%1 %2 n'existe pas dans la société : intégration impossible").arg(what, code));
}
void require_code(const Run& run, const QString& table, const QString& field, const QString& code, const QString& what) {
    if (run.c.mondrel.scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, field), {code}).toInt() == 0)
        refuse_missing_code(run, code, what);
}

// The first of `count` registration numbers after the highest of `prefix` in every product
// database of the company; the run is refused when the month's sequence cannot hold them.
qlonglong allocate_or_refuse(const Run& run, const QString& prefix, int count) {
    const std::optional<QString> first = products::allocate_registration(
        products::company_product_databases(run.c.mondrel, run.c.dataFolder), prefix, count);
    if (!first)
        run.refuse(QStringLiteral("les numéros d'immatriculation %1 ne suffisent pas pour %2 produits (séquence "
                                  "du mois limitée à 9999, ou numéros déjà pris)")
                       .arg(prefix)
                       .arg(count));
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

// The table of kinds --------------------------------------------------------------------------

}  // namespace

const QVector<KindInfo>& kinds() {
    static const QVector<KindInfo> k = {
        {"1", "INTEGRATION ARTICLES DEPUY", "mondrel.mdb (strarticle)", true, " articles terminée..  "},
        {"2", "Codification des zones Clients", "mondrel.mdb (strclient)", true, " clients terminée..  "},
        {"3", "Intégration Stocks KESTRAN", "mondrel.mdb (strproduit)", true, " produits en stocks terminée..  "},
        {"5", "INTEGRATION ARTICLES KESTRAN", "mondrel.mdb (strarticle)", true, " articles terminée..  "},
        {"0", "INTEGRATION ARTICLES QUIMEL", "mondrel.mdb (strarticle)", true, " articles terminée..  "},
        {"9", "INTEGRATION relation codifications avec Veldrin", "mondrel.mdb (strcodification)", true,
         " articles terminée..  "},
        {"7", "INTEGRATION ARTICLES VELDRIN", "mondrel.mdb (strarticle)", false, " articles terminées..  "},
        {"8", "Intégration Stocks VELDRIN", "mondrel.mdb (strproduit)", false, " produits terminée..  "},
        {"4", "zone - clients", "mondrel.mdb (strproduit)", false, ""},
        {"6", "produits Quimel", "mondrel.mdb (strproduit)", true, " produits en stocks terminée..  "},
        {"A", "INTEGRATION ARTICLES KESTRAN_tarif si non lpp", "mondrel.mdb (strarticle)", true,
         " articles terminée..  "},
        {"B", "INTEGRATION ARTICLES KESTRAN", "", false, " articles terminées..  "},
        {"C", "produits Nuvethal", "", true, " produits en stocks terminée..  "},
    };
    return k;
}

const KindInfo* find_kind(const QString& code) {
    for (const KindInfo& k : kinds())
        if (k.code == code) return &k;
    return nullptr;
}

QString end_message(const QString& kind, int count) {
    const KindInfo* k = find_kind(kind);
    return QStringLiteral("Génération des ") + QString::number(count) + (k ? k->closing : QString());
}

void show_result(const RunResult& r, QWidget* owner) {
    ui::RunReport report(r.message);
    for (const auto& [table, rows] : r.written) report.wrote(table, rows);
    if (r.ok && !r.headerPassed.isEmpty()) report.skip(r.headerPassed);
    for (const QString& n : r.notices) {
        if (r.ok) report.skip(n);
        else report.refuse(n);
    }
    ui::show_run_report(report, owner);
}

bool may_integrate(const QString& profile) { return shell::connexion::may_administer(profile); }

RunResult run_integration(const QString& kind, const RunContext& c) {
    if (kind == QLatin1String("1")) return integ_catalogue_fabricant(c);
    if (kind == QLatin1String("2")) return integ_codes_zone(c);
    if (kind == QLatin1String("3") || kind == QLatin1String("6") || kind == QLatin1String("C"))
        return integ_stock_fichier(c, kind);
    if (kind == QLatin1String("5")) return integ_articles_kestran(c);
    if (kind == QLatin1String("0")) return integ_articles_quimel(c);
    if (kind == QLatin1String("9")) return integ_codification(c);
    if (kind == QLatin1String("7")) return integ_articles_codification(c);
    if (kind == QLatin1String("8")) return integ_stocks_codification(c);
    if (kind == QLatin1String("A")) return integ_tarif_non_lpp(c);
    if (kind == QLatin1String("B")) return integ_articles_h2(c);
    RunResult r;
    r.message = QStringLiteral("Type d'intégration inconnu : « %1 »").arg(kind);
    return r;
}

// "1": manufacturer catalogue --------------------------------------------------------------------

namespace {
const QString kCatalogueSupplier = QStringLiteral("000041");
}  // namespace

RunResult integ_catalogue_fabricant(const RunContext& c) {
    return guarded(c, QStringLiteral("1"), false, [&](Run& run, const IntegrationFile& file) {
        require_code(run, QStringLiteral("strfournis"), QStringLiteral("fou_cod"), kCatalogueSupplier,
                     QStringLiteral("Le fournisseur"));
        // The articles (their designation alone: a large catalogue holds as many) and the TIPS
        // of the LPP codes read once; an article made by a line is known to the lines after it.
        QHash<QString, QString> articles =
            first_texts(c.mondrel, QStringLiteral("select art_ref, art_li1 from strarticle order by rowid"));
        const QHash<QString, QString> tipsOf =
            first_texts(c.mondrel, QStringLiteral("select lpp_code, lpp_tips from strlpp order by rowid"));
        Row fixed = new_article_defaults(takeover_accounts());
        set(fixed, QStringLiteral("art_fou"), kCatalogueSupplier);
        set(fixed, QStringLiteral("art_cat"), QStringLiteral("L"));
        RowInserter added(c.mondrel, QStringLiteral("strarticle"), fixed);
        each_line(run, file, 7, [&](const FileLine& l, const QStringList& f) {
            if (l.text.isEmpty()) return;  // a blank line carries no article
            if (piece_count(l.text) < 2) run.refuse(QStringLiteral("la ligne n'a pas les champs d'un article"));
            const QString ref = field(f, 1);
            run.names(QStringLiteral("référence"), ref);
            const auto existing = articles.constFind(db::nocase_key(ref));
            if (existing != articles.constEnd()) {
                run.out.notices << QStringLiteral("la référence ") + ref + QStringLiteral(" est déjà créée ") + *existing;
                return;
            }
            if (ref.isEmpty()) run.refuse(QStringLiteral("la référence est vide"));
            Row row = new_article(ref, takeover_accounts());
            set_designation(row, field(f, 2), 80);
            const auto tips = tipsOf.constFind(db::nocase_key(field(f, 3)));
            set(row, QStringLiteral("art_tip"), tips != tipsOf.constEnd() ? *tips : QString());
            set(row, QStringLiteral("art_lpp"), field(f, 3));
            set(row, QStringLiteral("art_fam"), field(f, 7).toUpper());
            set(row, QStringLiteral("art_sfam"), field(f, 7).toUpper());
            set(row, QStringLiteral("art_fou"), kCatalogueSupplier);
            if (field(f, 5) == QLatin1String("5.50")) set(row, QStringLiteral("art_tva"), QStringLiteral("1"));
            else if (field(f, 5) == QLatin1String("20.00")) set(row, QStringLiteral("art_tva"), QStringLiteral("2"));
            set(row, QStringLiteral("art_pv1"), price_or_refuse(run, field(f, 4), QStringLiteral("le prix hors taxe")));
            const double ttc = price_or_refuse(run, field(f, 6), QStringLiteral("le prix TTC"));
            set(row, QStringLiteral("art_ttc"), ttc);
            set(row, QStringLiteral("art_res"), ttc);
            set(row, QStringLiteral("art_cat"), QStringLiteral("L"));
            added.add(row);
            articles.insert(db::nocase_key(ref), get(row, QStringLiteral("art_li1")).toString());
            ++run.out.count;
        });
    });
}

// "2": client zone codes --------------------------------------------------------------------------

RunResult integ_codes_zone(const RunContext& c) {
    // A client whose zone changes takes its units along, as on its card: the zone files are
    // attached before the run's transaction, so that the codes and the units commit together.
    std::vector<std::unique_ptr<db::Attached>> zoneFiles;
    QHash<QString, QString> schemaOf{{data::kNoZone, QStringLiteral("main")}};
    QHash<QString, QString> fileOf{{data::kNoZone, QStringLiteral("mondrel.mdb")}};
    if (c.mondrel.isOpen() && c.mondrel.hasTable(QStringLiteral("strparam"))) {
        for (const data::ZoneFile& f : data::zone_walk(c.mondrel, c.dataFolder).files) {
            const QString name = QStringLiteral("kv_zone%1").arg(zoneFiles.size());
            zoneFiles.push_back(std::make_unique<db::Attached>(c.mondrel, f.path, name));
            schemaOf.insert(f.zone, name);
            fileOf.insert(f.zone, QFileInfo(f.path).fileName());
        }
    }
    // The units moved, per file they entered and per file they left, for the end report.
    QList<QPair<QString, int>> entered, left;
    const auto tally = [](QList<QPair<QString, int>>& list, const QString& file, int units) {
        for (auto& [name, count] : list)
            if (name == file) {
                count += units;
                return;
            }
        list.append({file, units});
    };
    RunResult result = guarded(c, QStringLiteral("2"), false, [&](Run& run, const IntegrationFile& file) {
        // The clients read once, each with the zone it stands in as the lines go (a client named
        // again starts from the zone its earlier line gave it); each client named is written
        // once at the end, with the zone of its last line.
        struct Client {
            qint64 rowid;
            QString zone, depot;
            int lastLine = 0;
        };
        QHash<QString, Client> clients;
        c.mondrel.forEachRow(QStringLiteral("select clt_cod, rowid, clt_zone, coalesce(clt_dep, '') from strclient order by rowid"),
                             {}, [&](const QStringList&, const QVariantList& v) {
                                 const QString key = db::nocase_key(v.at(0).toString());
                                 if (!clients.contains(key))
                                     clients.insert(key, {v.at(1).toLongLong(), v.at(2).toString(), v.at(3).toString()});
                             });
        QStringList named;  // the clients' keys, in the order the file first names them
        const QStringList zoneCodes = data::zone_codes(c.mondrel);
        const data::ClientDepots depots(c.mondrel);
        each_line(run, file, 6, [&](const FileLine& l, const QStringList& f) {
            if (l.text.isEmpty()) return;  // a blank line names no client
            // The client first: a line of a client the company does not have is passed over
            // whatever its zone holds (a header line among them); a line without ";" names none.
            if (piece_count(l.text) < 2) {
                run.out.notices << QStringLiteral("la ligne « %1 » n'a ni client ni code zone").arg(l.text);
                return;
            }
            const QString code = pad_code(field(f, 1), 6);
            run.names(QStringLiteral("client"), code);
            const auto found = clients.find(db::nocase_key(code));
            if (found == clients.end()) {
                run.out.notices << QStringLiteral("le client ") + code + QStringLiteral(" n'existe pas ") + field(f, 2);
                return;
            }
            Client& client = found.value();
            QString zone = field(f, 6).trimmed();
            if (zone.isEmpty() || zone.compare(QLatin1String("COMMUN"), Qt::CaseInsensitive) == 0)
                zone = QStringLiteral("000");
            zone = zone.toUpper();
            if (zone.size() > 3)
                run.refuse(QStringLiteral("le code zone « %1 » a plus de 3 caractères").arg(zone));
            if (!data::zone_usable(zoneCodes, zone))
                run.refuse(QStringLiteral("le code zone « %1 » n'est pas une zone de la liste des zones").arg(zone));
            const QString oldZone = client.zone.isEmpty() ? data::kNoZone : client.zone;
            // The client's own units, as on its card: those of its depot (and those it left in
            // a depot of nobody), never the main or the returned stock nor another client's
            // units. A client without a depot of its own holds none: there is nothing to look for.
            const data::UnitFilter units = depots.unitsOf(code, {client.depot});
            // A client whose card names the main or the returned stock changes zone alone.
            if (oldZone != zone && !master::own_depot_refusal(client.depot).isEmpty())
                run.out.notices << QStringLiteral("le client %1 a pour dépôt %2, un stock de la société : il passe en "
                                                  "zone %3 sans aucun produit, ceux du dépôt %2 restent où ils sont")
                                       .arg(code, client.depot.trimmed(), zone);
            if (oldZone != zone && units.condition != QLatin1String("0")) {
                // A zone without its database holds none of the client's units: nothing to take.
                const QString source = schemaOf.value(oldZone);
                const QString destination = data::zone_database_path(c.mondrel, c.dataFolder, zone);
                if (source.isEmpty()) {
                } else if (!schemaOf.contains(zone)) {
                    // A client without units changes zone even where the zone has no file yet.
                    const int held = c.mondrel
                                         .scalar(QStringLiteral("select count(*) from %1.strproduit where %2")
                                                     .arg(source, units.condition),
                                                 units.values)
                                         .toInt();
                    if (held > 0)
                        run.refuse(QStringLiteral("la base %1 de la zone %2 est absente : les produits du client %3 ne "
                                                  "peuvent pas la rejoindre")
                                       .arg(QFileInfo(destination).fileName(), zone, code));
                } else {
                    const int moved = data::move_units_in(c.mondrel, source, schemaOf.value(zone), units,
                                                          QFileInfo(destination).fileName())
                                          .moved;
                    if (moved > 0) {
                        tally(entered, fileOf.value(zone), moved);
                        tally(left, fileOf.value(oldZone), moved);
                    }
                }
            }
            if (client.lastLine == 0) named << found.key();
            client.zone = zone;
            client.lastLine = l.number;
            ++run.out.count;
        });
        const CountedWrite update(c.mondrel, QStringLiteral("strclient"),
                                  QStringLiteral("update strclient set clt_zone = ? where rowid = ?"));
        for (const QString& key : named) {
            const Client& client = clients[key];
            run.at(client.lastLine);
            update.execute({client.zone, client.rowid});
        }
    });
    if (result.ok) {
        for (const auto& [name, units] : entered)
            result.written.append({QStringLiteral("strproduit (%1), produits entrés").arg(name), units});
        for (const auto& [name, units] : left)
            result.written.append({QStringLiteral("strproduit (%1), produits sortis").arg(name), units});
    }
    return result;
}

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
    qlonglong number = allocate_or_refuse(run, products::registration_prefix(t.date), total);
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
                run.out.notices << QStringLiteral("référence inconnue ") + ref;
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

// Article files: "5", "0", and the prices of "A" ------------------------------------------------

namespace {

const QHash<QString, QString>& kestran_manufacturers() {
    static const QHash<QString, QString> t = {
        {"3SORTHO", "3SO"}, {"ARTHROTEK", "ART"}, {"ATF IMPLANTS", "ATF"}, {"BBI MEDICAL", "BBI"},
        {"BIOMATLANTE", "BIA"}, {"BIOTECH INTERNATIONAL", "BII"}, {"BIOTECHNI", "BIT"}, {"BRI", "BRI"},
        {"CEVENOLE", "CEV"}, {"EUROS", "EUS"}, {"EVOLUTIS", "EVO"}, {"EXATECH", "EXA"}, {"FAG", "FAG"},
        {"FOURNITURES HOSPITALIERES", "FHO"}, {QStringLiteral("Fournitures Hospitalières"), "FHO"},
        {"FRANCE MEDICA", "FME"}, {"FRANCEBLOC", "FBL"}, {"FRANCEMED", "FMD"}, {"GROUPE LEPINE", "GLE"},
        {"H.P.I.", "HPI"}, {"I. CERAM", "ISM"}, {"I.CERAM", "ISM"}, {"INTERPORE", "INP"}, {"IS MEDICAL", "INT"},
        {"ITAC", "ITA"}, {"LABORATOIRE SOBER", "SOB"}, {"LARS", "LAR"}, {"LINK", "LIK"}, {"MEDICALEX", "MED"},
        {"MEDTRONIC", "MET"}, {"MEMOMETAL", "MEM"}, {"MIL", "MIL"}, {"NEWCLIP", "NEC"}, {"NUMEDIC", "MUM"},
        {"OPOCRIN", "OPO"}, {"OSTEOMED", "OSM"}, {"PERMEDICA", "PME"}, {"PERY", "PEY"},
        {"PLUS ORTHOPEDICS", "PLO"}, {"PROTHYS ORTHOPEDIE", "POO"}, {"SAMMEX", "SAX"},
        {"SCHERING-PLOUGH", "SCP"}, {"SEM", "SEM"}, {"SMARTSPINE", "SMA"}, {"SOMEPIC", "SOM"}, {"STD", "STD"},
        {"STRYKER", "STR"}, {"TECNOSURGERY", "TSY"}, {"THT", "THT"}, {"TRANSYSTEME", "TRA"}, {"X-NOV", "XNO"},
        {"ZIMMER FRANCE", "ZIM"}, {"KASIOS", "KAS"},
    };
    return t;
}

// The LPP table read once: the TIPS and the tariff of each code.
using LppTable = QHash<QString, QVariantList>;
LppTable lpp_table(const db::Database& db) {
    return first_rows(db, QStringLiteral("select lpp_code, lpp_tips, lpp_ttc from strlpp order by rowid"));
}
std::optional<double> lpp_tariff(const LppTable& lpp, const QString& code, QString* tips) {
    const auto it = lpp.constFind(db::nocase_key(code));
    if (it == lpp.constEnd()) return std::nullopt;
    if (tips) *tips = it->at(0).toString();
    return db::number_value(it->at(1));
}

void set_prices(Row& row, double tariff, double rate) {
    set(row, QStringLiteral("art_pv1"), tariff != 0 ? two_decimals(tariff * 100 / (100 + rate)) : 0.0);
    set(row, QStringLiteral("art_ttc"), two_decimals(tariff));
    set(row, QStringLiteral("art_res"), two_decimals(tariff));
}

struct MakerCodes {
    QString family, supplier;
};

// What the makers' codes are checked against, read once for the run and kept up to date with
// what the run adds: the families of list "A", the first supplier of each family, the
// suppliers' codes (all keyed by db::nocase_key).
struct MakerTables {
    QSet<QString> families;
    QHash<QString, QString> supplierOfFamily;
    QSet<QString> suppliers;
    explicit MakerTables(const db::Database& db) {
        db.forEachRow(QStringLiteral("select num_par from strparam where cod_par = 'A'"), {},
                      [&](const QStringList&, const QVariantList& v) { families.insert(db::nocase_key(v.at(0).toString())); });
        db.forEachRow(QStringLiteral("select fou_cod, fou_fam from strfournis order by rowid"), {},
                      [&](const QStringList&, const QVariantList& v) {
                          suppliers.insert(db::nocase_key(v.at(0).toString()));
                          const QString family = db::nocase_key(v.at(1).toString());
                          if (!v.at(1).isNull() && !supplierOfFamily.contains(family))
                              supplierOfFamily.insert(family, v.at(0).toString());
                      });
    }
    void familyAdded(const QString& family) { families.insert(db::nocase_key(family)); }
    void supplierAdded(const QString& code, const QString& family) {
        suppliers.insert(db::nocase_key(code));
        if (!supplierOfFamily.contains(db::nocase_key(family))) supplierOfFamily.insert(db::nocase_key(family), code);
    }
};

// An article file of a takeover: the columns the kind reads (numbered from 1), how it reads the
// reference, the lines it passes over, and how a maker gives the family and the supplier of its
// articles (writing what the maker needs first: its list rows, a supplier, or a check).
struct ArticleFile {
    int fields, makerField, refField, designationField, lppField;
    bool severalCodes;      // the two columns after the LPP code hold a second and a third code
    double nonSubjectRate;  // the VAT rate a price without LPP code is taken at
    QString (*reference)(const QString& read);
    bool (*passedOver)(const QString& maker, const QString& ref);
    MakerCodes (*maker)(Run& run, MakerTables& tables, const QString& maker);
};

// The reference and the maker of an article line, the reference named for the refusals;
// nothing when the kind passes the line over.
struct ArticleLine {
    QString maker, ref;
};
std::optional<ArticleLine> article_line(Run& run, const ArticleFile& p, const QStringList& f) {
    ArticleLine a{trim_spaces(field(f, p.makerField)), p.reference(field(f, p.refField))};
    run.names(QStringLiteral("référence"), a.ref);
    if (p.passedOver(a.maker, a.ref)) return std::nullopt;
    return a;
}

// KESTRAN: the family of the manufacturer table and the supplier of the family; a new family
// gets its list rows and a supplier. No list row and no supplier are made for an empty family.
const ArticleFile& kestran_articles() {
    static const ArticleFile p{
        13, 3, 6, 5, 7, true, 20,
        [](const QString& read) { return trim_spaces(read); },
        [](const QString& maker, const QString& ref) {
            if (maker == QLatin1String("CERIA") || maker == QLatin1String("DEPUY") || maker == QLatin1String("SUPPRIME"))
                return true;
            if (ref.endsWith(QLatin1Char('.')) || ref.startsWith(QLatin1Char('.')) || ref.startsWith(QLatin1Char('?')))
                return true;
            return ref.size() > 13;
        },
        [](Run& run, MakerTables& tables, const QString& maker) {
            MakerCodes m{kestran_manufacturers().value(maker), QStringLiteral("000000")};
            if (m.family.isEmpty()) return m;
            if (tables.families.contains(db::nocase_key(m.family))) {
                m.supplier = tables.supplierOfFamily.value(db::nocase_key(m.family), m.supplier);
            } else {
                add_family_rows(run.c.mondrel, m.family, maker);
                tables.familyAdded(m.family);
                m.supplier = create_supplier(run.c.mondrel, maker, m.family);
                tables.supplierAdded(m.supplier, m.family);
            }
            return m;
        }};
    return p;
}

// QUIMEL: the family and the supplier are fixed by maker (the supplier must be there); a new
// family gets its list rows.
const ArticleFile& quimel_articles() {
    static const ArticleFile p{
        8, 2, 1, 3, 8, false, 5.5,
        [](const QString& read) { return read.startsWith(QLatin1String("B-")) ? QStringLiteral("B") + read.mid(2) : read; },
        [](const QString& maker, const QString&) { return maker == QLatin1String("HALDERWYN"); },
        [](Run& run, MakerTables& tables, const QString& maker) {
            struct Codes {
                const char* family;
                const char* supplier;
            };
            static const QHash<QString, Codes> makers = {
                {"BIOMET", {"F01", "000001"}},   {"TAMBRIX", {"F38", "000038"}},  {"IMPLANET", {"F25", "000025"}},
                {"EXACTECH", {"F60", "000060"}}, {"FNDI", {"F43", "000043"}},     {"TECHNIMED", {"F33", "000033"}},
                {"KONIGSEE", {"F44", "000044"}},
            };
            MakerCodes m;
            const auto it = makers.constFind(maker);
            if (it == makers.constEnd()) return m;
            m = {QString::fromLatin1(it->family), QString::fromLatin1(it->supplier)};
            if (!tables.suppliers.contains(db::nocase_key(m.supplier)))
                refuse_missing_code(run, m.supplier, QStringLiteral("Le fournisseur de %1,").arg(maker));
            if (!tables.families.contains(db::nocase_key(m.family))) {
                add_family_rows(run.c.mondrel, m.family, maker);
                tables.familyAdded(m.family);
            }
            return m;
        }};
    return p;
}

// The article takeover of a file: one new article a line, classed by its LPP codes.
RunResult article_file(const RunContext& c, const QString& kind, const ArticleFile& p) {
    return guarded(c, kind, false, [&](Run& run, const IntegrationFile& file) {
        // The tables the lines are looked up in, read once; what a line adds is known to the
        // lines after it.
        QSet<QString> articles = reference_keys(c.mondrel, QStringLiteral("select art_ref from strarticle"));
        QSet<QString> codeLists = reference_keys(c.mondrel, QStringLiteral("select lpp_ref from strartlpp"));
        const LppTable lpp = lpp_table(c.mondrel);
        MakerTables makers(c.mondrel);
        Row fixed = new_article_defaults(takeover_accounts());
        set(fixed, QStringLiteral("art_cat"), QStringLiteral("L"));
        set(fixed, QStringLiteral("art_dat_creation"), c.today.toString(QStringLiteral("yyyyMMdd")));
        set(fixed, QStringLiteral("art_dat_maj"), c.today.toString(QStringLiteral("yyyyMMdd")));
        RowInserter addedArticles(c.mondrel, QStringLiteral("strarticle"), fixed),
            addedCodes(c.mondrel, QStringLiteral("strartlpp"));
        const CountedWrite codesUpdate(c.mondrel, QStringLiteral("strartlpp"),
                                       QStringLiteral("update strartlpp set lpp_1 = ?, lpp_2 = ?, lpp_3 = ?, lpp_4 = '', "
                                                      "lpp_5 = '' where lpp_ref = ?"));
        each_line(run, file, p.fields, [&](const FileLine& l, const QStringList& f) {
            const std::optional<ArticleLine> line = article_line(run, p, f);
            if (!line) return;
            const QString& ref = line->ref;
            if (ref.isEmpty()) {
                if (l.text.isEmpty()) return;  // a blank line carries no article
                run.refuse(QStringLiteral("la référence de l'article est vide"));
            }
            if (articles.contains(db::nocase_key(ref))) return;
            Row row = new_article(ref, takeover_accounts());
            set_designation(row, field(f, p.designationField), 80);
            const QString l1 = field(f, p.lppField);
            const QString l2 = p.severalCodes ? field(f, p.lppField + 1) : QString();
            const QString l3 = p.severalCodes ? field(f, p.lppField + 2) : QString();
            double tariff = 0, rate = 5.5;
            if (!l2.isEmpty() || !l3.isEmpty()) {
                set(row, QStringLiteral("art_cat"), QStringLiteral("M"));
                set(row, QStringLiteral("art_tip"), QString());
                set(row, QStringLiteral("art_lpp"), QStringLiteral("MULTI"));
                if (codeLists.contains(db::nocase_key(ref))) {
                    codesUpdate.execute({l1, l2, l3, ref});
                } else {
                    addedCodes.add({{QStringLiteral("lpp_ref"), ref}, {QStringLiteral("lpp_1"), l1}, {QStringLiteral("lpp_2"), l2},
                                    {QStringLiteral("lpp_3"), l3}, {QStringLiteral("lpp_4"), QString()},
                                    {QStringLiteral("lpp_5"), QString()}});
                    codeLists.insert(db::nocase_key(ref));
                }
                for (const QString& code : {l1, l2, l3})
                    if (const auto t = lpp_tariff(lpp, code, nullptr)) tariff += *t;
                // An article of several codes is reimbursed as one of one code.
                set(row, QStringLiteral("art_tva"), QStringLiteral("1"));
            } else if (l1.isEmpty()) {
                set(row, QStringLiteral("art_tip"), QStringLiteral("NONSOUMIS"));
                set(row, QStringLiteral("art_cat"), QStringLiteral("L"));
                set(row, QStringLiteral("art_lpp"), QStringLiteral("NSOUMIS"));
                set(row, QStringLiteral("art_tva"), QStringLiteral("2"));
                rate = p.nonSubjectRate;
            } else {
                QString tips;
                const auto t = lpp_tariff(lpp, l1, &tips);
                set(row, QStringLiteral("art_tip"), t ? tips : QString());
                tariff = t.value_or(0);
                set(row, QStringLiteral("art_cat"), QStringLiteral("L"));
                set(row, QStringLiteral("art_lpp"), l1);
                set(row, QStringLiteral("art_tva"), QStringLiteral("1"));
            }
            const MakerCodes m = p.maker(run, makers, line->maker);
            if (m.family.isEmpty()) run.out.notices << QStringLiteral("non codifié ") + line->maker;
            set(row, QStringLiteral("art_fam"), m.family);
            set(row, QStringLiteral("art_sfam"), m.family);
            set(row, QStringLiteral("art_fou"), m.supplier);
            set_prices(row, tariff, rate);
            stamp_article(row, c.user, c.today);
            addedArticles.add(row);
            articles.insert(db::nocase_key(ref));
            ++run.out.count;
        });
    });
}

}  // namespace

RunResult integ_articles_kestran(const RunContext& c) { return article_file(c, QStringLiteral("5"), kestran_articles()); }

RunResult integ_articles_quimel(const RunContext& c) { return article_file(c, QStringLiteral("0"), quimel_articles()); }

// "A": the sale prices of the KESTRAN articles without LPP code, from the same file.
RunResult integ_tarif_non_lpp(const RunContext& c) {
    return guarded(c, QStringLiteral("A"), false, [&](Run& run, const IntegrationFile& file) {
        const ArticleFile& p = kestran_articles();
        // The articles read once; the last line of an article gives its prices, and each article
        // whose prices change is written once.
        const QHash<QString, QVariantList> articles = first_rows(
            c.mondrel, QStringLiteral("select art_ref, rowid, art_tva, art_pv1, art_ttc, art_res from strarticle order by rowid"));
        // The three amounts alone, not the row they were set in: a file prices many articles.
        struct Prices {
            int line;
            QVariant pv, ttc, res;
        };
        QHash<QString, Prices> priced;
        QStringList order;  // the articles' keys in the order the file first prices them
        each_line(run, file, p.fields, [&](const FileLine& l, const QStringList& f) {
            const std::optional<ArticleLine> line = article_line(run, p, f);
            if (!line) return;
            if (!(field(f, p.lppField) == QLatin1String("0") || field(f, p.lppField).isEmpty())) return;
            if (field(f, 11) == QLatin1String("0") || field(f, 11).isEmpty()) return;
            const QString key = db::nocase_key(line->ref);
            const auto a = articles.constFind(key);
            if (a == articles.constEnd()) return;
            const double rate = a->at(1).toString() == QLatin1String("2") ? 20 : 5.5;
            const double price = price_or_refuse(run, field(f, 11), QStringLiteral("le prix TTC"));
            Row prices;
            set_prices(prices, price, rate);
            if (!priced.contains(key)) order << key;
            priced.insert(key, {l.number, get(prices, QStringLiteral("art_pv1")), get(prices, QStringLiteral("art_ttc")),
                                get(prices, QStringLiteral("art_res"))});
            ++run.out.count;
        });
        const CountedWrite update(c.mondrel, QStringLiteral("strarticle"),
                                  QStringLiteral("update strarticle set art_pv1 = ?, art_ttc = ?, art_res = ? where rowid = ?"));
        // A stored amount holds the value when it is that number (not a text nor empty).
        const auto holds = [](const QVariant& stored, const QVariant& value) {
            return !stored.isNull() && stored.typeId() != QMetaType::QString && stored.toDouble() == value.toDouble();
        };
        for (const QString& key : order) {
            const QVariantList& a = articles[key];
            const Prices& w = priced[key];
            const QVariant &pv = w.pv, &ttc = w.ttc, &res = w.res;
            if (holds(a.at(2), pv) && holds(a.at(3), ttc) && holds(a.at(4), res)) continue;
            run.at(w.line);
            update.execute({pv, ttc, res, a.at(0)});
        }
    });
}

// "9": codification relations ------------------------------------------------------------------

RunResult integ_codification(const RunContext& c) {
    return guarded(c, QStringLiteral("9"), true, [&](Run& run, const IntegrationFile& file) {
        // A relation is known by its list (compared as its column compares, without regard to
        // case) and its code (exactly). A corrected relation replaces the one of the same list
        // and code, and the last line of a list and code gives the relation kept: the relations
        // stored are read once, and each one the file gives is written once, in the order of
        // the lines that give it.
        const auto key = [](const QString& list, const QString& code) { return db::nocase_key(list) + QChar(0x1f) + code; };
        QHash<QString, QList<qint64>> stored;  // key -> the rows that hold it
        c.mondrel.forEachRow(QStringLiteral("select cod_par, num_par, rowid from strcodification order by rowid"), {},
                             [&](const QStringList&, const QVariantList& v) {
                                 stored[key(v.at(0).toString(), v.at(1).toString())] << v.at(2).toLongLong();
                             });
        QHash<QString, int> lastLine;  // key -> its last line
        struct Relation {
            QString named;  // the list and code as the line gives them
            Row row;
        };
        QMap<int, Relation> relations;  // line -> the relation it gives, when it is its code's last
        each_line(run, file, 6, [&](const FileLine& l, const QStringList& f) {
            const QString named = field(f, 1) + QLatin1Char(' ') + field(f, 2);
            run.names(QStringLiteral("code"), named);
            const QString code = pad_code(field(f, 2), 3);
            const QString k = key(field(f, 1), code);
            if (const auto earlier = lastLine.constFind(k); earlier != lastLine.constEnd()) relations.remove(earlier.value());
            lastLine.insert(k, l.number);
            relations.insert(l.number, {named,
                                        {{QStringLiteral("cod_par"), field(f, 1)},
                                         {QStringLiteral("num_par"), code},
                                         {QStringLiteral("lib_par"), field(f, 3)},
                                         {QStringLiteral("kstr_val"), field(f, 4)},
                                         {QStringLiteral("rep_vld"), field(f, 5)},
                                         {QStringLiteral("rep_kstr"), field(f, 6)}}});
            ++run.out.count;
        });
        // The one relation stored for a list and code takes the new one in its row; several
        // stored (an older file's doubles) all give way to it.
        const QString replacedTable = QStringLiteral("strcodification, relations remplacées");
        const CountedWrite replaced(c.mondrel, replacedTable, QStringLiteral("delete from strcodification where rowid = ?"));
        const CountedWrite rewritten(c.mondrel, replacedTable,
                                     QStringLiteral("update strcodification set cod_par = ?, num_par = ?, lib_par = ?, kstr_val = ?, "
                                                    "rep_vld = ?, rep_kstr = ? where rowid = ?"));
        RowInserter added(c.mondrel, QStringLiteral("strcodification"));
        for (auto it = relations.cbegin(); it != relations.cend(); ++it) {
            const Row& row = it.value().row;
            run.at(it.key());
            run.names(QStringLiteral("code"), it.value().named);
            const QString list = get(row, QStringLiteral("cod_par")).toString(), code = get(row, QStringLiteral("num_par")).toString();
            const QList<qint64> rows = stored.value(key(list, code));
            if (rows.size() == 1) {
                QVariantList values;
                for (const auto& [name, value] : row) values << value;
                rewritten.execute(values << rows.first());
                WriteCount::add(c.mondrel, QStringLiteral("strcodification"), 1);
                continue;
            }
            for (const qint64 rowid : rows) replaced.execute({rowid});
            added.add(row);
        }
    });
}

Codification cherche_codification(const db::Database& db, const QString& letter, const QString& code) {
    Codification out;
    db::Recordset r = db.openRecordset(
        QStringLiteral("select rowid as rid, lib_par, kstr_val from strcodification where cod_par = ? and num_par = ? "
                       "collate binary order by rowid limit 1"),
        {letter, code});
    if (r.eof()) return out;
    out.rowid = r.value(QStringLiteral("rid")).toLongLong();
    out.label = r.text(QStringLiteral("lib_par"));
    out.value = r.text(QStringLiteral("kstr_val"));
    return out;
}

QString creer_fournisseur_codification(const db::Database& db, const Codification& row) {
    const QString code = create_supplier(db, row.label, QString());
    execute_counted(db, QStringLiteral("strcodification"), QStringLiteral("update strcodification set rep_kstr = ?, kstr_val = ? where rowid = ?"),
               {QStringLiteral("Créer ok"), code, row.rowid});
    return code;
}

namespace {
const QString kNotTaken = QStringLiteral("non repris");
const QString kToCreate = QStringLiteral("A créer");

// The supplier of a source supplier through the codification "F" (on its last three
// characters): nothing when it is not there (a notice names `what`, the article or the unit)
// or not taken over; a supplier "A créer" is created first.
std::optional<QString> codified_supplier(Run& run, const QString& what, const QString& sourceSupplier) {
    const Codification sup = cherche_codification(run.c.mondrel, QStringLiteral("F"), sourceSupplier.right(3));
    if (!sup.found()) {
        run.out.notices << what + QStringLiteral(" Fournisseur Veldrin : ") + sourceSupplier +
                               QStringLiteral(" inconnu dans codification");
        return std::nullopt;
    }
    if (sup.value == kNotTaken) return std::nullopt;
    if (sup.value == kToCreate) return creer_fournisseur_codification(run.c.mondrel, sup);
    return sup.value;
}

// An article table copied into the company ("7", "B"): the database it is read from, the
// supplier every new article is given when the kind fixes it (checked before anything is
// written), the count and the reading of its rows, the fields taken as they are, the accounts
// of the new articles, and what the kind completes of each one (false: the article is not taken).
struct ArticleCopy {
    const db::Database& source;
    QString fixedSupplier;
    QString count, select;
    const char* alsoCopied;  // the one field the kind copies beyond those every copy takes
    Accounts accounts;
    std::function<bool(Run&, const db::Recordset&, Row&)> complete;
};

void copy_articles(Run& run, const ArticleCopy& p) {
    if (!p.fixedSupplier.isEmpty())
        require_code(run, QStringLiteral("strfournis"), QStringLiteral("fou_cod"), p.fixedSupplier,
                     QStringLiteral("Le fournisseur"));
    ui::Progress& progress = run.count(kArticlesProgress, p.source.scalar(p.count).toInt());
    // The company's articles read once; those the copy adds are known to the rows after them.
    QSet<QString> articles = reference_keys(run.c.mondrel, QStringLiteral("select art_ref from strarticle"));
    RowInserter added(run.c.mondrel, QStringLiteral("strarticle"));
    for (db::Recordset s = p.source.openRecordset(p.select); !s.eof(); s.moveNext()) {
        const ui::Progress::Step turn(progress);
        const QString ref = s.text(QStringLiteral("art_ref"));
        if (articles.contains(db::nocase_key(ref))) continue;
        Row row{{QStringLiteral("art_ref"), ref},          {QStringLiteral("art_cpt"), p.accounts.cpt},
                {QStringLiteral("art_cpte"), p.accounts.cpte}, {QStringLiteral("art_cpta"), p.accounts.cpta},
                {QStringLiteral("art_cpts"), p.accounts.cpts}, {QStringLiteral("art_cptm"), p.accounts.cptm}};
        static const char* copied[] = {"art_rfou", "art_li1", "art_li2", "art_typ", "art_hom", "art_ste", "art_sfam",
                                       "art_nho", "art_tip", "art_cat", "art_lpp", "art_tva", "art_pv1", "art_ttc",
                                       "art_res", "art_tar", "art_rem", "art_pam", "art_stk", "art_min", "art_cdec",
                                       "art_cdef", "art_aig", "art_crp", "art_ori", "art_gpie", "art_pays", "art_memo"};
        for (const char* name : copied) set(row, QString::fromLatin1(name), s.value(QString::fromLatin1(name)));
        set(row, QString::fromLatin1(p.alsoCopied), s.value(QString::fromLatin1(p.alsoCopied)));
        if (!p.fixedSupplier.isEmpty()) set(row, QStringLiteral("art_fou"), p.fixedSupplier);
        if (!p.complete(run, s, row)) continue;
        // The fields the copied article starts without, its stamps, and the row added.
        for (const char* empty : {"art_refeq", "art_li3", "art_li1a", "art_li2a", "art_li3a", "art_noce"})
            set(row, QString::fromLatin1(empty), QString());
        set(row, QStringLiteral("art_typste"), QStringLiteral("0"));
        set(row, QStringLiteral("art_fab"), QStringLiteral("000"));
        set(row, QStringLiteral("art_datexpce"), QStringLiteral("__/__/____"));
        set(row, QStringLiteral("art_distri"), QStringLiteral("000000"));
        stamp_article(row, run.c.user, run.c.today);
        added.add(row);
        articles.insert(db::nocase_key(ref));
        ++run.out.count;
    }
}

RunResult copied_articles(const RunContext& c, const QString& kind, const ArticleCopy& p) {
    return guarded(c, kind, false, [&](Run& run, const IntegrationFile&) { copy_articles(run, p); });
}
}  // namespace

// "7": article takeover through the codification ---------------------------------------------------

RunResult integ_articles_codification(const RunContext& c) {
    return copied_articles(c, QStringLiteral("7"), {
        .source = c.mondrel,
        .count = QStringLiteral("select count(*) from strarticleVL"),
        .select = QStringLiteral("select * from strarticleVL order by art_ref, rowid"),
        .alsoCopied = "art_dpa",
        .accounts = takeover_accounts(),
        .complete = [](Run& run, const db::Recordset& s, Row& row) {
            const QString ref = s.text(QStringLiteral("art_ref"));
            bool out = false;
            QString family;
            const QString sourceFamily = s.text(QStringLiteral("art_fam"));
            const Codification fam = cherche_codification(run.c.mondrel, QStringLiteral("A"), sourceFamily);
            if (fam.found()) {
                if (fam.value == kNotTaken) out = true;
                else family = fam.value.trimmed();
            } else if (sourceFamily.isEmpty()) {
                family = QStringLiteral("000");
            } else {
                run.out.notices << QStringLiteral("Article : ") + ref + QStringLiteral(" Famille Veldrin : ") +
                                       sourceFamily + QStringLiteral(" inconnue dans codification");
                out = true;
            }
            const std::optional<QString> supplier =
                codified_supplier(run, QStringLiteral("Article : ") + ref, s.text(QStringLiteral("art_fou")));
            if (out || !supplier) return false;
            set(row, QStringLiteral("art_fam"), family);
            set(row, QStringLiteral("art_fou"), *supplier);
            return true;
        }});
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

// "B": family copy between company folders -----------------------------------------------------------

namespace {

QString as_folder(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

}  // namespace

QString family_copy_source_folder(const QString& programFolder) {
    return as_folder(data::setting(programFolder, QLatin1String(setting_key::KestranFolder),
                                   QStringLiteral("D:\\Korvalis\\kestran\\"))
                         .toString());
}

QString family_copy_target_folder(const QString& programFolder) {
    return as_folder(data::setting(programFolder, QLatin1String(setting_key::TambrixFolder),
                                   QStringLiteral("D:\\Korvalis\\tambrix\\"))
                         .toString());
}

QString family_copy_question(const QString& sourceFolder, const QString& targetFolder) {
    return QStringLiteral("Les articles de la famille H2 du dossier « %1 » vont être copiés dans le dossier « %2 ». "
                          "Voulez-vous continuer ? ")
        .arg(QDir::toNativeSeparators(sourceFolder), QDir::toNativeSeparators(targetFolder));
}

QString family_copy_refusal(const QString& programFolder, const QString& sourceFolder, const QString& targetFolder,
                            const QString& user) {
    const QString source = QDir(sourceFolder).filePath(QStringLiteral("mondrel.mdb"));
    const QString target = QDir(targetFolder).filePath(QStringLiteral("mondrel.mdb"));
    if (!QFileInfo::exists(source)) return QStringLiteral("La base « %1 » n'existe pas").arg(QDir::toNativeSeparators(source));
    if (!QFileInfo::exists(target)) return QStringLiteral("La base « %1 » n'existe pas").arg(QDir::toNativeSeparators(target));
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return QStringLiteral("Les dossiers source et destination sont le même dossier");
    // The target must be a company this installation opens: a row of the company list, or,
    // in an installation without a list, the data folder the program starts on.
    const QString list = QDir(programFolder).filePath(QStringLiteral("societe.mdb"));
    QStringList folders;
    if (QFileInfo::exists(list)) {
        db::Database companies = db::Database::open(list, db::OpenMode::ReadOnly);
        for (db::Recordset r = companies.openRecordset(QStringLiteral("select soc_chemin from strsociete")); !r.eof();
             r.moveNext())
            folders << r.text(QStringLiteral("soc_chemin")).trimmed();
    } else if (const auto line = shell::read_first_line(QDir(programFolder).filePath(QStringLiteral("chemin_data.txt")))) {
        folders << *line;
    }
    bool listed = false;
    for (const QString& f : folders) {
        if (f.isEmpty()) continue;
        const QString candidate = QFileInfo(QDir(as_folder(f)).filePath(QStringLiteral("mondrel.mdb"))).canonicalFilePath();
        listed = listed || (!candidate.isEmpty() && candidate == QFileInfo(target).canonicalFilePath());
    }
    if (!listed)
        return QStringLiteral("Le dossier « %1 » n'est pas celui d'une société de la liste des sociétés")
            .arg(QDir::toNativeSeparators(targetFolder));
    const QString rights = QDir(targetFolder).filePath(QStringLiteral("droits_users.mdb"));
    bool admin = false;
    if (QFileInfo::exists(rights)) {
        db::Database users = db::Database::open(rights, db::OpenMode::ReadOnly);
        for (db::Recordset r = users.openRecordset(QStringLiteral("select par_profil from strparam where par_abr = ?"), {user});
             !r.eof(); r.moveNext())
            admin = admin || may_integrate(r.text(QStringLiteral("par_profil")));
    }
    if (!admin)
        return QStringLiteral("Vous n'avez pas de compte administrateur dans la société du dossier « %1 »")
            .arg(QDir::toNativeSeparators(targetFolder));
    return {};
}

RunResult integ_articles_h2(const RunContext& c) {
    return copied_articles(c, QStringLiteral("B"), {
        .source = c.source,
        .fixedSupplier = QStringLiteral("000017"),
        .count = QStringLiteral("select count(*) from strarticle where art_fam='H2'"),
        .select = QStringLiteral("Select * from strarticle where art_fam='H2' order by art_ref"),
        .alsoCopied = "art_fam",
        .accounts = {QStringLiteral("707200000"), QStringLiteral("707010000"), QStringLiteral("607005000"),
                     QStringLiteral("707011000"), QStringLiteral("707008000")},
        .complete = [](Run&, const db::Recordset&, Row& row) {
            set(row, QStringLiteral("art_dpa"), 0.0);
            return true;
        }});
}

// Price-grid file --------------------------------------------------------------------------------

RunResult grille_step1(const db::Database& grille, const QString& filePath, const QString& profile) {
    RunResult out;
    if (!may_integrate(profile)) {
        out.message = kNoRight;
        return out;
    }
    const IntegrationFile file = read_integration_file(filePath, false);
    if (!file.ok()) {
        out.message = file.error;
        return out;
    }
    db::in_transaction(grille, [&] {
        ui::Progress progress(kFileProgress, static_cast<int>(file.lines.size()));
        grille.execute(QStringLiteral("delete from strtxt"));
        RowInserter lines(grille, QStringLiteral("strtxt"));
        for (const FileLine& l : file.lines) {
            const ui::Progress::Step turn(progress);
            lines.add({{QStringLiteral("x_texte"), l.text}});
        }
    });
    out.ok = true;
    out.count = static_cast<int>(file.lines.size());
    out.message = QStringLiteral("Intégration terminée, vous pouvez passer à la validation ");
    return out;
}

RunResult integ_grille_tarifs(const db::Database& grille, const QString& profile, const QString& user,
                              const QDate& today) {
    RunResult out;
    if (!may_integrate(profile)) {
        out.message = kNoRight;
        return out;
    }
    QStringList lines;
    for (db::Recordset r = grille.openRecordset(QStringLiteral("select x_texte from strtxt order by rowid")); !r.eof();
         r.moveNext())
        lines << r.text(QStringLiteral("x_texte"));
    if (lines.isEmpty()) {
        out.message = QStringLiteral("Aucune ligne de fichier n'est à intégrer : veuillez d'abord choisir « Intégration du "
                                     "fichier .csv »");
        return out;
    }
    const QByteArray digest = QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
    const QString client = QStringLiteral("000241");
    // A rate or an amount is a number with either decimal mark; an empty piece gives no value.
    auto number = [](const QString& piece) -> std::optional<std::optional<double>> {
        if (piece.trimmed().isEmpty()) return std::optional<double>();
        const std::optional<double> v = ui::parse_number(piece.trimmed());
        if (!v) return std::nullopt;
        return v;
    };
    auto head = [](int line) { return QStringLiteral("Ligne %1 du fichier intégré : ").arg(line); };
    int line = 0;
    WriteCount written;
    try {
        db::in_transaction(grille, [&] {
            ui::Progress progress(kGridProgress, static_cast<int>(lines.size()));
            // The grid a client is given replaces the one it had: its rows go with the same
            // transaction, so that a document line is priced by the newest grid.
            execute_counted(grille, QStringLiteral("strgrille, lignes de l'ancienne grille supprimées"),
                            QStringLiteral("delete from strgrille where grille_client_cod = ?"), {client});
            RowInserter rows(grille, QStringLiteral("strgrille"));
            for (const QString& text : lines) {
                const ui::Progress::Step turn(progress);
                ++line;
                if (text.trimmed().isEmpty()) continue;  // a blank line gives no grid row
                const QStringList f = split_fields(text, 7);
                const auto rate = number(field(f, 5)), amount = number(field(f, 6));
                // A first line of titles is the file's header, as in the other files.
                if (line == 1 && (!rate || !amount)) continue;
                if (piece_count(text) < 7)
                    throw Refusal{head(line) + QStringLiteral("la ligne n'a pas ses 7 champs (le « ; » final manque) : « %1 »")
                                                   .arg(text) +
                                  kNothing};
                if (!rate || !amount)
                    throw Refusal{head(line) + QStringLiteral("%1 « %2 » n'est pas un nombre")
                                                   .arg(!rate ? QStringLiteral("le taux") : QStringLiteral("le montant"),
                                                        !rate ? field(f, 5) : field(f, 6)) +
                                  kNothing};
                if (!*rate && !*amount)
                    throw Refusal{head(line) + QStringLiteral("la ligne ne donne ni taux ni montant") + kNothing};
                if (const QString why = master::tarif::values_refusal(*rate, *amount); !why.isEmpty())
                    throw Refusal{head(line) + QStringLiteral("référence « %1 » : ").arg(field(f, 3).trimmed()) + why + kNothing};
                Row row{{QStringLiteral("grille_client_cod"), client},
                        {QStringLiteral("grille_client_nom"), QStringLiteral("CH LORVENNE")},
                        {QStringLiteral("grille_fam_cod"), field(f, 1).trimmed()},
                        {QStringLiteral("grille_fam_nom"), field(f, 2).trimmed()},
                        {QStringLiteral("grille_ref_cod"), field(f, 3).trimmed()},
                        {QStringLiteral("grille_ref_nom"), field(f, 4).trimmed()}};
                if (*amount) set(row, QStringLiteral("grille_montant"), **amount);
                if (*rate) set(row, QStringLiteral("grille_taux"), **rate);
                set(row, QStringLiteral("grille_ref_fin"), QString());
                rows.add(row);
                ++out.count;
            }
            if (out.count == 0) throw Refusal{QStringLiteral("Le fichier ne donne aucune ligne de grille") + kNothing};
            record_integrated(grille, QStringLiteral("G"), QStringLiteral("strtxt"), digest, user, today, out.count);
        });
    } catch (const Refusal& r) {
        out.count = 0;
        out.message = r.text;
        return out;
    } catch (const db::DbError& e) {
        out.count = 0;
        out.message = QStringLiteral("Ligne %1 : erreur de la base de données (%2) : rien n'a été intégré").arg(line).arg(e.text());
        return out;
    }
    for (const auto& t : written.tables())
        if (!t.first.startsWith(QLatin1String("strinteg "))) out.written.append(t);
    out.ok = true;
    out.message = QStringLiteral("Génération de la base de données terminée.. Vous pouvez contôler les tarifs ");
    return out;
}

}  // namespace kv::integration
