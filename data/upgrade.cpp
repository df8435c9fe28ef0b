#include "data/upgrade.h"

#include "data/numbering.h"
#include "data/schema.h"
#include "data/schema_documents.h"
#include "data/settings.h"
#include "data/zone_files.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kv::data {
namespace {

using db::Database;
using db::FieldDef;

// What the back-fills need from outside the databases.
struct Context {
    QString programFolder;
    QDate today;
};

// The first field of a table created by a step: a text whose zero-length and required flags
// are left at the engine's defaults (both off, so an empty text is refused).
FieldDef first_field(const char* name, int size) { return text(QString::fromLatin1(name), size, false); }

// A column name is unique in a table whatever its letter case (SQLite), so presence is tested
// the same way: a field written in other letters is there and must not be appended again.
bool present(const db::TableDef& def, const QString& field) {
    for (const FieldDef& f : def.fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

struct FieldList {
    QString table;
    QString probe;
    std::vector<FieldDef> fields;
};

// The fields of the list that the table lacks, in the listed order.
std::vector<FieldDef> missing_fields(const Database& d, const FieldList& list) {
    const db::TableDef def = d.tableDef(list.table);
    std::vector<FieldDef> missing;
    for (const FieldDef& f : list.fields)
        if (!present(def, f.name)) missing.push_back(f);
    return missing;
}

// Appends each missing field of the list, one by one; true when the probe was among them.
bool complete(const Database& d, const FieldList& list) {
    bool probeAdded = false;
    for (const FieldDef& f : missing_fields(d, list)) {
        d.appendField(list.table, f);
        if (f.name == list.probe) probeAdded = true;
    }
    return probeAdded;
}

void create_table(const Database& d, const QString& name, const FieldDef& first) {
    if (!d.hasTable(name)) d.createTable(db::TableDef{name, {first}, {}});
}

struct Step {
    const char* file;
    FieldList list;
    // Back-fill and follow-ups, run only when this opening adds the probe field.
    std::function<void(const Database&, const Context&)> whenAdded;
    // Run only by the work that needs it (upgrade_table), not at the company opening.
    bool onDemand = false;
};

// Runs one step in one transaction; nothing is written when the table has every field.
void run_step(const QString& dataFolder, const Step& step, const Context& ctx) {
    Database d = Database::open(QDir(dataFolder).filePath(QString::fromLatin1(step.file)));
    // A table that this installation does not hold yet (its subsystem declares it with its
    // current layout) has nothing to upgrade.
    if (!d.hasTable(step.list.table) || missing_fields(d, step.list).empty()) {
        d.close();
        return;
    }
    d.beginTrans();
    try {
        if (complete(d, step.list) && step.whenAdded) step.whenAdded(d, ctx);
        d.commitTrans();
    } catch (...) {
        try {
            d.rollback();
        } catch (...) {
        }
        throw;
    }
    d.close();
}

QString admin_initial_hash(const Context& ctx) {
    const QString hash = setting(ctx.programFolder, QString::fromLatin1(key::AdminInitialPasswordHash)).toString();
    if (hash.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Le mot de passe initial de l'administrateur n'est pas défini dans les "
                           "réglages de l'installation (%1) : la base des habilitations ne peut pas "
                           "être mise à jour.")
                .arg(QDir::toNativeSeparators(settings_file(ctx.programFolder)))
                .toStdString());
    return hash;
}

// Logins are compared exactly, letter case included, whatever the column's collation.
const QString kIsAdmin = QStringLiteral("par_login = 'admin' COLLATE BINARY");
const QString kIsUser = QStringLiteral("par_login = 'user' COLLATE BINARY");

void step3_follow_up(const Database& d, const Context& ctx) {
    d.execute(QStringLiteral("update strparam set par_profil = 'ADMIN', par_pwd = ? where ") + kIsAdmin,
              {admin_initial_hash(ctx)});
    d.execute(QStringLiteral("delete from strparam where ") + kIsUser);

    create_table(d, QStringLiteral("strprofil"), first_field("profil_code", 5));
    const FieldList profiles{QStringLiteral("strprofil"), QStringLiteral("profil_lib"),
                             {text("profil_lib", 20, false), text("profil_d1", 1, false),
                              text("profil_d2", 1, false), text("profil_d3", 1, false),
                              text("profil_d4", 1, false), text("profil_d0", 3, false),
                              text("profil_d5", 1, false), text("profil_d6", 1, false)}};
    if (complete(d, profiles)) {
        // The built-in administrator profile is labelled after the support service, as the
        // installer labels it.
        const QString insert = QStringLiteral(
            "insert into strprofil (profil_code, profil_lib, profil_d0, profil_d1, profil_d2, "
            "profil_d3, profil_d4, profil_d5, profil_d6) values (?, ?, 'X', 'N', 'O', 'O', 'O', 'O', 'O')");
        d.execute(insert, {QStringLiteral("ADMIN"), QStringLiteral("Service support")});
        d.execute(insert, {QStringLiteral("SUPER"), QStringLiteral("Super User")});
    }

    create_table(d, QStringLiteral("strdroits"), first_field("droit_code", 2));
    const FieldList rights{QStringLiteral("strdroits"), QStringLiteral("droit_lib"), {text("droit_lib", 50, false)}};
    if (complete(d, rights)) {
        const QStringList labels = {QStringLiteral("Gestion client par zone"),
                                    QStringLiteral("Modification fabrication article"),
                                    QStringLiteral("Suppression article/client/fournisseur"),
                                    QStringLiteral("Transfert d'un lot"),
                                    QStringLiteral("Suppression lignes/documents"),
                                    QStringLiteral("Doc.à partir des dépôts 999/QUA")};
        for (int i = 0; i < labels.size(); ++i)
            d.execute(QStringLiteral("insert into strdroits (droit_code, droit_lib) values (?, ?)"),
                      {QStringLiteral("D%1").arg(i + 1), labels[i]});
    }
}

std::vector<Step> steps() {
    std::vector<Step> s;

    // 1. Commercial zone of the clients.
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strclient"), QStringLiteral("clt_zone"), {text("clt_zone", 3, false)}},
                 [](const Database& d, const Context&) {
                     d.execute(QStringLiteral("update strclient set clt_zone = '000'"));
                 }});

    // 2. User abbreviations.
    s.push_back({"droits_users.mdb",
                 {QStringLiteral("strparam"), QStringLiteral("par_abr"), {text("par_abr", 3, false)}},
                 [](const Database& d, const Context&) {
                     d.execute(QStringLiteral("update strparam set par_abr = 'ADM' where ") + kIsAdmin);
                     d.execute(QStringLiteral("update strparam set par_abr = 'USR' where ") + kIsUser);
                 }});

    // 3. Profiles: the account's profile, the profiles and rights tables with their rows.
    s.push_back({"droits_users.mdb",
                 {QStringLiteral("strparam"), QStringLiteral("par_profil"), {text("par_profil", 5, false)}},
                 step3_follow_up});

    // 4. Sixth right.
    s.push_back({"droits_users.mdb",
                 {QStringLiteral("strprofil"), QStringLiteral("profil_d6"), {text("profil_d6", 1, false)}},
                 [](const Database& d, const Context&) {
                     d.execute(QStringLiteral("update strprofil set profil_d6 = case when profil_code = "
                                              "'TBX' COLLATE BINARY then 'N' else 'O' end"));
                     if (d.hasTable(QStringLiteral("strdroits")))
                         d.execute(QStringLiteral("insert into strdroits (droit_code, droit_lib) values (?, ?)"),
                                   {QStringLiteral("D6"), QStringLiteral("BT à partir des dépôts 999/QUA")});
                 }});

    // 5. Articles: equivalent reference, labels, regulatory data, creation and change marks.
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strarticle"),
                  QStringLiteral("art_refeq"),
                  {text("art_refeq", 13), text("art_typste", 1, false), text("art_li3", 40),
                   text("art_li1a", 40), text("art_li2a", 40), text("art_li3a", 40), text("art_fab", 3),
                   text("art_datexpce", 10), text("art_noce", 5), text("art_distri", 6),
                   text("art_creation", 3), text("art_dat_creation", 8), text("art_maj", 3),
                   text("art_dat_maj", 8)}},
                 [](const Database& d, const Context& ctx) {
                     const QString day = ctx.today.toString(QStringLiteral("yyyyMMdd"));
                     d.execute(QStringLiteral(
                                   "update strarticle set art_refeq = '', art_typste = '0', art_li3 = '', "
                                   "art_li1a = '', art_li2a = '', art_li3a = '', art_fab = '000', "
                                   "art_datexpce = '__/__/____', art_noce = '', art_distri = '000000', "
                                   "art_creation = 'ADM', art_dat_creation = ?, art_maj = 'ADM', "
                                   "art_dat_maj = ?"),
                               {day, day});
                     create_table(d, QStringLiteral("strmateriaux"), first_field("mat_ref", 13));
                 }});

    // 6. Materials of an article.
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strmateriaux"), QStringLiteral("mat_code"),
                  {text("mat_code", 3), text("mat_lib", 30)}},
                 [](const Database& d, const Context&) {
                     create_table(d, QStringLiteral("strfabrique"), first_field("fab_art", 13));
                 }});

    // 7. Regulatory data of manufactured articles.
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strfabrique"),
                  QStringLiteral("fab_datce"),
                  {text("fab_gmdn", 5), text("fab_datansm", 10), text("fab_datarret", 10),
                   text("fab_mmper", 2), memo("fab_memospec", false), memo("fab_memocarto", false),
                   memo("fab_memoexi", false), text("fab_refcdc", 20, false),
                   text("fab_refcontrat", 20, false), text("fab_datce", 10), text("fab_datexpce", 10),
                   text("fab_noce", 5), text("fab_vente", 1), text("fab_achat", 1), text("fab_cdm", 3)}},
                 nullptr});

    // 8. Lot history.
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strsuivilot"),
                  QStringLiteral("suivi_etat_dep"),
                  {text("suivi_lot", 20, false), text("suivi_etat_dep", 3, false),
                   text("suivi_etat_arr", 3, false), text("suivi_date", 10, false),
                   text("suivi_date_tri", 8, false), dbl("suivi_qte"), text("suivi_user", 3, false),
                   text("suivi_derog", 15), text("suivi_chrono", 2), text("suivi_num", 2),
                   text("suivi_chrono_init", 2), text("suivi_num_init", 2)}},
                 nullptr});

    // 9. Sequence of the units' states.
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strproduit"), QStringLiteral("etat_chrono"),
                  {text("etat_chrono", 2, false), text("etat_num", 2, false)}},
                 [](const Database& d, const Context&) {
                     d.execute(QStringLiteral("update strproduit set etat_chrono = '01', etat_num = '01'"));
                 }});
    // 10. Planned delivery date of the client orders, on the headers and on the lines.
    s.push_back({"commande.mdb",
                 {QStringLiteral("strface"), QStringLiteral("fac_datl"), {text("fac_datl", 10)}},
                 [](const Database& d, const Context&) {
                     d.execute(QStringLiteral("update strface set fac_datl = '__/__/____'"));
                 }});
    s.push_back({"commande.mdb",
                 {QStringLiteral("strfacl"),
                  QStringLiteral("fac_datl"),
                  {text("fac_datl", 10), text("fac_datl_tri", 8)}},
                 [](const Database& d, const Context&) {
                     d.execute(QStringLiteral("update strfacl set fac_datl = '__/__/____', fac_datl_tri = '________'"));
                 }});
    // 11. Availability of the articles for sale and for purchase (article data maintenance tool).
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strarticle"), QStringLiteral("art_dispo_vte"),
                  {text("art_dispo_vte", 1), text("art_dispo_ach", 1)}},
                 nullptr});
    // 12. The tariffs in force before the 2019 LPP tariff: added, with their copy as text (at
    // most 8 characters; a longer one is left without copy), by the first load of that tariff.
    s.push_back({"mondrel.mdb",
                 {QStringLiteral("strlpp"), QStringLiteral("lpp_201905"), {text("lpp_201905", 8, false)}},
                 [](const Database& d, const Context&) {
                     d.execute(QStringLiteral(
                         "update strlpp set lpp_201905 = (select case when length(t) between 1 and 8 then t end from "
                         "(select case when lpp_ttc is null then null else rtrim(rtrim(printf('%.2f', lpp_ttc), '0'), "
                         "'.') end as t))"));
                 },
                 true});
    return s;
}

// The tables a database of the data folder lacks are created with their current layout (a
// client-document file of a company made before some of its tables).
void complete_database(const QString& path, const DatabaseSchema& schema) {
    Database d = Database::open(path);
    bool lacking = false;
    for (const auto& t : schema.tables) lacking = lacking || !d.hasTable(t.name);
    if (lacking) db::in_transaction(d, [&] { create_missing_tables(d, schema); });
    d.close();
}

void upgrade_document_databases(const QString& dataFolder, QStringList& report) {
    create_added_databases(dataFolder, databases_added_by_later_versions(), report);
    QStringList files = document_database_files();
    files << QStringLiteral("reservation.mdb");
    for (const QString& file : files) {
        const DatabaseSchema* schema = registry().database(file);
        const QString path = QDir(dataFolder).filePath(file);
        // An absent one was lost: the opening refuses it before the upgrade, and the upgrade
        // never makes it anew.
        if (!schema || !QFileInfo::exists(path)) continue;
        complete_database(path, *schema);
    }
}

}  // namespace

QStringList roll_back_interrupted_writes(const QString& folder) {
    QStringList opened;
    const QDir dir(folder);
    for (const QFileInfo& journal :
         dir.entryInfoList({QStringLiteral("*.mdb-journal")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString path = dir.filePath(journal.fileName().chopped(8));
        if (!QFileInfo(path).isFile()) continue;
        // A commit over several files that can be neither rolled back whole nor ruled out stops
        // the opening here, before any other file of it is opened.
        db::settle_interrupted_commit(path);
        try {
            // Reading the schema on a writable connection rolls the hot journal back.
            Database::open(path, db::OpenMode::Shared).close();
            opened << path;
        } catch (const db::DbError&) {
        }
    }
    // What the rollbacks ruled out or finished stays no longer beside the files.
    db::remove_stray_journals(folder);
    return opened;
}

QStringList maj_structure(const QString& dataFolder, const QString& programFolder) {
    return maj_structure(dataFolder, programFolder, QDate::currentDate());
}

const std::vector<AddedDatabase>& databases_added_by_later_versions() {
    // Every database of this version is the company's own from its first version.
    static const std::vector<AddedDatabase> added;
    return added;
}

const AddedDatabase* added_database(const QString& file, int level, const std::vector<AddedDatabase>& added) {
    for (const AddedDatabase& a : added)
        if (a.file.compare(file, Qt::CaseInsensitive) == 0 && level >= 0 && level < a.level) return &a;
    return nullptr;
}

void create_added_databases(const QString& dataFolder, const std::vector<AddedDatabase>& added, QStringList& report) {
    const int level = databases_level(dataFolder);
    for (const AddedDatabase& a : added) {
        const QString path = QDir(dataFolder).filePath(a.file);
        if (!added_database(a.file, level, added) || QFileInfo::exists(path)) continue;
        const DatabaseSchema* schema = registry().database(a.file);
        if (!schema) continue;
        create_database(path, *schema).close();
        report << QStringLiteral("La base « %1 », que cette version du programme ajoute, a été créée dans le "
                                 "dossier des données.")
                      .arg(a.file);
    }
}

int databases_level(const QString& dataFolder) {
    // The header's user version (bytes 60 to 63, big-endian) holds the level.
    QFile f(QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb")));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(64);
    if (head.size() < 64 || !head.startsWith(QByteArray("SQLite format 3", 16))) return -1;
    return static_cast<int>((quint32(quint8(head[60])) << 24) | (quint32(quint8(head[61])) << 16) |
                            (quint32(quint8(head[62])) << 8) | quint32(quint8(head[63])));
}

void record_databases_level(const QString& dataFolder) {
    Database m = Database::open(QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb")));
    m.execute(QStringLiteral("PRAGMA user_version = %1").arg(kCurrentDatabasesLevel));
    m.close();
}

namespace {

// The indexes the lists and searches rely on reach the companies made before they were
// declared: each database of the data folder gets those it lacks, in one transaction. A
// file another workstation holds locked is passed over (an index only makes the lists
// quicker): the next opening adds them.
void add_missing_indexes(const QString& path, const DatabaseSchema& schema) {
    if (!QFileInfo::exists(path)) return;
    try {
        Database d = Database::open(path);
        if (!missing_indexes(d, schema).empty()) db::in_transaction(d, [&] { create_missing_indexes(d, schema); });
        d.close();
    } catch (const db::DbError& e) {
        if (e.number() != db::err::FileInUse && e.number() != db::err::CannotLock && e.number() != db::err::Locked)
            throw;
    }
}

bool declares_indexes(const DatabaseSchema& schema) {
    bool declares = false;
    for (const auto& t : schema.tables)
        for (const db::IndexDef& i : t.indexes) declares = declares || !i.unique;
    return declares;
}

void upgrade_indexes(const QString& dataFolder) {
    for (const DatabaseSchema& schema : registry().databases()) {
        if (schema.location != Location::DataFolder || !declares_indexes(schema)) continue;
        add_missing_indexes(QDir(dataFolder).filePath(schema.file), schema);
    }
    // The product database of each zone is a copy of the zone template: it gets the
    // template's indexes.
    const DatabaseSchema* zoneTemplate = registry().database(QStringLiteral("produit_zone.mdb"));
    const QString master = QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb"));
    if (!zoneTemplate || !QFileInfo::exists(master)) return;
    std::vector<ZoneFile> zones;
    {
        Database m = Database::open(master, db::OpenMode::Shared);
        if (!m.hasTable(QStringLiteral("strparam"))) return;
        zones = zone_walk(m, dataFolder).files;
        m.close();
    }
    for (const ZoneFile& z : zones) add_missing_indexes(z.path, *zoneTemplate);
}

}  // namespace

bool upgrade_table(const QString& dataFolder, const QString& file, const QString& table) {
    const Context ctx{QString(), QDate::currentDate()};
    bool added = false;
    for (const Step& step : steps()) {
        if (QString::fromLatin1(step.file).compare(file, Qt::CaseInsensitive) != 0 ||
            step.list.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        Database d = Database::open(QDir(dataFolder).filePath(file));
        const bool lacking = d.hasTable(table) && !missing_fields(d, step.list).empty();
        d.close();
        if (!lacking) continue;
        run_step(dataFolder, step, ctx);
        added = true;
    }
    return added;
}

QStringList maj_structure(const QString& dataFolder, const QString& programFolder, const QDate& today) {
    const Context ctx{programFolder, today};
    QStringList report;
    upgrade_document_databases(dataFolder, report);
    for (const Step& step : steps())
        if (!step.onDemand) run_step(dataFolder, step, ctx);
    // No company stops on 1 January for want of the new year's counters.
    add_year_counter_rows(dataFolder, today);
    upgrade_indexes(dataFolder);
    // A company whose recorded level is older and that now holds every database of the data
    // folder is of the current level.
    if (const int level = databases_level(dataFolder); level >= 0 && level < kCurrentDatabasesLevel) {
        bool whole = true;
        for (const DatabaseSchema& schema : registry().databases())
            if (schema.location == Location::DataFolder)
                whole = whole && QFileInfo::exists(QDir(dataFolder).filePath(schema.file));
        if (whole) record_databases_level(dataFolder);
    }
    return report;
}

}  // namespace kv::data
