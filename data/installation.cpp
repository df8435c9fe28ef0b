#include "data/installation.h"

#include "data/numbering.h"
#include "data/schema.h"
#include "data/settings.h"
#include "data/text_file.h"
#include "data/upgrade.h"
#include "data/zone_files.h"
#include "platform/db/plain_file.h"
#include "platform/secret/password.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <stdexcept>

#include <tuple>

namespace kv::data {
namespace {

void write_first_line(const QString& path, const QString& line) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write((line + QStringLiteral("\r\n")).toUtf8());
}

void make_folder(const QString& path) {
    if (!QDir().mkpath(path)) throw std::runtime_error(("cannot create folder " + path).toStdString());
}

void create_databases(const QString& folder, Location location) {
    for (const auto& schema : registry().databases()) {
        if (schema.location != location) continue;
        const QString path = QDir(folder).filePath(schema.file);
        if (QFileInfo::exists(path)) {
            db::Database d = db::Database::open(path);
            create_missing_tables(d, schema);
            d.close();
        } else {
            create_database(path, schema).close();
        }
    }
}

QString installation_zone_template(const QString& kind) {
    return QStringLiteral("numerotation_%1_zone.mdb").arg(kind.toLower());
}

// The counter rows of the installation's year and of the next one, at "000000", in each
// counter database named: the company's "numerotation_<kind>.mdb", or a user's
// "numerotation_<kind>_zone.mdb" templates. A company installed in December so does not stop
// on 1 January, before its first opening of the new year adds the year after.
void installation_counter_rows(const QString& folder, const QStringList& files) {
    const int year = QDate::currentDate().year();
    for (const QString& kind : numbered_kinds())
        for (const QString& file : {numbering_file(kind), installation_zone_template(kind)})
            if (files.contains(file))
                for (const int y : {year, year + 1}) add_counter_row(QDir(folder).filePath(file), kind, QString::number(y));
}

}  // namespace

InstallationPaths installation_paths(const QString& programFolder) {
    const QString program = QDir::cleanPath(QDir(programFolder).absolutePath());
    return InstallationPaths{program, program + QStringLiteral("/donnees/"),
                             program + QStringLiteral("/utilisateurs/")};
}

QString startup_folder_line(const QString& programFolder, const QString& folder) {
    const QString program = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString target = QDir::cleanPath(QDir(program).absoluteFilePath(folder));
    if (target == program) return QStringLiteral("./");
    if (target.startsWith(program + QLatin1Char('/'))) return target.mid(program.size() + 1) + QLatin1Char('/');
    return target + QLatin1Char('/');
}

QString startup_folder(const QString& programFolder, const QString& line) {
    const QString text = line.trimmed();
    const QString slashed = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool driveLetter = slashed.size() >= 2 && slashed.at(1) == QLatin1Char(':') && slashed.at(0).isLetter();
    QString folder = text;
    if (!QDir::isAbsolutePath(slashed) && !driveLetter)
        folder = QDir::cleanPath(QDir(programFolder).absoluteFilePath(slashed));
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

namespace {

bool drive_letter_path(const QString& text) {
    return text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter();
}

// An installation's program folder holds its start-up file and its settings side by side.
bool installation_folder(const QString& folder) {
    const QDir d(folder);
    return QFileInfo(d.filePath(QStringLiteral("chemin_data.txt"))).isFile() &&
           QFileInfo(settings_file(folder)).isFile();
}

}  // namespace

QString setting_path_line(const QString& programFolder, const QString& path) {
    if (path.isEmpty()) return path;
    const QString program = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString target = QDir::cleanPath(QDir(program).absoluteFilePath(path));
    const bool folder = path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
    if (target == program) return QStringLiteral("./");
    if (!programFolder.isEmpty() && target.startsWith(program + QLatin1Char('/')))
        return target.mid(program.size() + 1) + (folder ? QStringLiteral("/") : QString());
    return path;
}

QString other_installation(const QString& programFolder, const QString& path) {
    const QString program = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QFileInfo info(path);
    QString folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    // Up from the file's folder to the root: the first program folder met is the file's.
    for (;;) {
        if (folder == program) return {};
        if (installation_folder(folder)) return folder;
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder || folder.isEmpty()) return {};
        folder = QDir::cleanPath(up);
    }
}

QString setting_path(const QString& programFolder, const QString& stored, QString* refusal) {
    const QString text = stored.trimmed();
    if (text.isEmpty()) return text;
    const QString slashed = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Another workstation's drive letter names nothing here: the readers look for the file by
    // its name, as they always did.
    if (drive_letter_path(slashed)) return text;
    QString path = QDir::isAbsolutePath(slashed) ? slashed : QDir(programFolder).absoluteFilePath(slashed);
    const bool folder = slashed.endsWith(QLatin1Char('/'));
    path = QDir::cleanPath(path) + (folder ? QStringLiteral("/") : QString());
    if (const QString other = other_installation(programFolder, path); !other.isEmpty()) {
        if (refusal)
            *refusal = QStringLiteral("Le réglage désigne « %1 » dans une autre installation du programme, celle du dossier "
                                      "« %2 » : il n'est pas ouvert. Choisissez le fichier ou le dossier de cette installation.")
                           .arg(QDir::toNativeSeparators(path.mid(other.size() + 1)), QDir::toNativeSeparators(other));
        return {};
    }
    return path;
}

QString shown_path(const QString& programFolder, const QString& path) {
    const QString program = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString target = QDir::cleanPath(QDir(program).absoluteFilePath(path));
    if (!programFolder.isEmpty() && target.startsWith(program + QLatin1Char('/'))) {
        QString inside = target.mid(program.size() + 1);
        if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) inside += QLatin1Char('/');
        return QDir::toNativeSeparators(inside);
    }
    return QDir::toNativeSeparators(path);
}

QString read_startup_line(const QString& programFolder, const QString& file, QString* problem) {
    const QString path = QDir(programFolder).filePath(file);
    const auto refuse = [&](const QString& why) {
        if (problem) *problem = QStringLiteral("Le fichier « %1 » du dossier du programme %2.").arg(file, why);
        return QString();
    };
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        return refuse(QStringLiteral("n'est pas un fichier mais un dossier : le dossier qu'il nomme est inconnu"));
    // Read as a plain file only: a link is not followed, and a pipe or a device put under the
    // name is never opened (a pipe would keep the start waiting for a writer).
    if (const QString kind = not_plain_file(path); !kind.isEmpty())
        return refuse(kind + QStringLiteral(" : il n'est pas lu, le dossier qu'il nomme est inconnu"));
    const QFileInfo info(path);
    if (!info.exists()) return refuse(QStringLiteral("est absent : le dossier qu'il nomme est inconnu"));
    if (!info.isReadable()) return refuse(QStringLiteral("ne peut pas être lu (accès refusé) : le dossier qu'il nomme est inconnu"));
    // One line names one folder: a file longer than a few lines of paths is no such file.
    constexpr qint64 kBound = 4096;
    bool whole = false;
    const QByteArray bytes = db::read_plain_file(path, kBound, &whole);
    const qsizetype end = bytes.indexOf('\n');
    const QByteArray first = end < 0 ? bytes : bytes.left(end + 1);
    const TextLines text = decode_text_lines(first, file);
    const QString line = text.lines.value(0).trimmed();
    const bool blank = whole && bytes.trimmed().isEmpty();
    if (blank) return refuse(QStringLiteral("est vide : le dossier qu'il nomme est inconnu"));
    if (!whole || line.isEmpty() || !text.error.isEmpty() || control_character(line) ||
        line.contains(QChar::ReplacementCharacter))
        return refuse(QStringLiteral("est endommagé : sa première ligne n'est pas un nom de dossier"));
    return line;
}

QString program_file_line(const QString& programFolder, const QString& file, QString* problem) {
    const QString path = QDir(programFolder).filePath(file);
    if (problem) problem->clear();
    if (const QString kind = not_plain_file(path); !kind.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("Le fichier « %1 » du dossier du programme %2 : il n'est pas lu, ce qu'il nomme est "
                                      "inconnu.")
                           .arg(file, kind);
        return {};
    }
    // A line or two: more is no such file, and only the first line is ever read.
    constexpr qint64 kBound = 4096;
    const QByteArray bytes = db::read_plain_file(path, kBound);
    const qsizetype end = bytes.indexOf('\n');
    const TextLines text = decode_text_lines(end < 0 ? bytes : bytes.left(end + 1), file);
    if (!text.error.isEmpty()) {
        if (problem) *problem = text.error + QLatin1Char('.');
        return {};
    }
    return text.lines.value(0).trimmed();
}

QString not_plain_file(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) return QStringLiteral("est un lien vers un autre fichier");
    if (!info.exists()) return {};
    if (info.isDir()) return QStringLiteral("n'est pas un fichier mais un dossier");
    if (!info.isFile()) return QStringLiteral("n'est pas un fichier ordinaire (tube ou périphérique)");
    return {};
}

QString named_path(const QString& programFolder, const QString& path) {
    // A drive letter or a server path, written by a workstation of another system, names no
    // folder of this installation.
    static const QRegularExpression foreign(QStringLiteral("^([A-Za-z]:[\\\\/]|\\\\\\\\|//)"));
    const QString program = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString target = QDir::cleanPath(QDir(program).absoluteFilePath(path));
    if (!programFolder.isEmpty() && !foreign.match(path).hasMatch() && target.startsWith(program + QLatin1Char('/')))
        return shown_path(programFolder, path);
    QString name = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.endsWith(QLatin1Char('/'))) name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

QString absent_database_text(const QString& file, const QString& folder, const QString& consequence) {
    return QStringLiteral("La base « %1 » est absente du dossier %2 : %3. Remettez-la en place depuis une sauvegarde.")
        .arg(file, folder, consequence);
}

QString company_folder_refusal(const QString& dataFolder, const QString& named) {
    if (!QFileInfo(dataFolder).isDir())
        return QStringLiteral("Le dossier des données « %1 », n'existe pas : la société n'est pas ouverte.").arg(named);
    static const QByteArray kHeader("SQLite format 3", 16);
    // An empty file is a database without tables to the engine, which the upgrade would fill
    // with empty tables: a file emptied (or cut) in transit would so be lost without a word.
    const auto damaged = [&](const QString& name) -> QString {
        const QFileInfo file(QDir(dataFolder).filePath(name));
        QFile f(file.filePath());
        const bool readable = f.open(QIODevice::ReadOnly);
        const QByteArray head = readable ? f.read(16) : QByteArray();
        if (head == kHeader) return {};
        return QStringLiteral("La base « %1 » du dossier des données « %2 » est endommagée (%3) : la société n'est pas "
                              "ouverte. Remettez-la en place depuis une sauvegarde.")
            .arg(name, named,
                 file.size() == 0 ? QStringLiteral("fichier vide")
                 : !readable      ? QStringLiteral("fichier illisible")
                                  : QStringLiteral("ce n'est pas un fichier de base"));
    };
    // A database absent is a database lost, made anew empty it would hide the loss: every one
    // is the company's own from its first version, whatever version the company records; only
    // a file a later version adds may be missing from a company that predates it.
    const int level = databases_level(dataFolder);
    for (const auto& schema : registry().databases()) {
        if (schema.location != Location::DataFolder) continue;
        if (!QFileInfo::exists(QDir(dataFolder).filePath(schema.file))) {
            if (added_database(schema.file, level)) continue;
            return absent_database_text(schema.file, QStringLiteral("des données « %1 »").arg(named),
                                        QStringLiteral("la société n'est pas ouverte"));
        }
        if (const QString refusal = damaged(schema.file); !refusal.isEmpty()) return refusal;
    }
    // The zone databases, copies of the zone templates named after their zone
    // ("cdekstr_KOD.mdb" of "cdekstr_zone.mdb"): one emptied is said as damaged too, before
    // any window meets it.
    static const QRegularExpression zoneCode(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    const QDir dir(dataFolder);
    for (const auto& schema : registry().databases()) {
        if (schema.location != Location::UserFolder || !schema.file.endsWith(QLatin1String("_zone.mdb"))) continue;
        const QString prefix = schema.file.chopped(8);  // "cdekstr_"
        for (const QString& name : dir.entryList({prefix + QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
            if (!zoneCode.match(name.mid(prefix.size()).chopped(4)).hasMatch()) continue;
            if (const QString refusal = damaged(name); !refusal.isEmpty()) return refusal;
        }
    }
    return {};
}

QString zone_files_refusal(const QString& dataFolder, const QString& named) {
    const QString master = QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb"));
    QStringList zones;
    {
        db::Database m = db::Database::open(master, db::OpenMode::ReadOnly);
        if (!m.hasTable(QStringLiteral("strparam"))) return {};
        zones = zone_codes(m);
        m.close();
    }
    // The files a zone is given when it is added to the list: one lost would be met only by
    // the run that reaches it, or be taken for a zone without documents.
    for (const QString& zone : zones) {
        if (!zone_code_form_ok(zone)) continue;
        QStringList files = {QStringLiteral("produit_%1.mdb").arg(zone), QStringLiteral("cdekstr_%1.mdb").arg(zone)};
        for (const QString& kind : numbered_kinds()) files << numbering_file(kind, zone);
        for (const QString& file : files) {
            if (QFileInfo::exists(QDir(dataFolder).filePath(file))) continue;
            QString refusal = QStringLiteral("La base « %1 » de la zone %2 est absente du dossier des données « %3 » : la "
                                             "société n'est pas ouverte. Remettez-la en place depuis une sauvegarde")
                                  .arg(file, zone, named);
            // A zone whose creation stopped before this file never had it: its units and
            // confirmations start from the template (a counter file starts in the zone's band,
            // which a copy of its template does not).
            if (!file.startsWith(QLatin1String("numerotation_")))
                refusal += QStringLiteral(" ; si la création de la zone s'est arrêtée avant elle, copiez-y le modèle « %1 » du "
                                          "dossier d'un utilisateur sous ce nom")
                               .arg(QString(file).replace(QLatin1Char('_') + zone + QStringLiteral(".mdb"),
                                                          QStringLiteral("_zone.mdb")));
            return refusal + QLatin1Char('.');
        }
    }
    return {};
}

InstallationPaths create_installation(const QString& folder, const CompanyOptions& company,
                                      const InstallSecrets& secrets) {
    const InstallationPaths paths = installation_paths(folder);
    if (QFileInfo::exists(QDir(paths.program).filePath("chemin_data.txt")))
        throw std::runtime_error(("an installation already exists in " + paths.program).toStdString());
    make_folder(paths.program);
    make_folder(paths.data);
    make_folder(paths.users);

    write_first_line(QDir(paths.program).filePath("chemin_data.txt"), startup_folder_line(paths.program, paths.data));
    write_first_line(QDir(paths.program).filePath("chemin_user.txt"), startup_folder_line(paths.program, paths.users));

    // The access value is compared upper-cased and trimmed; the master password exactly.
    set_setting(paths.program, key::AccessValueHash, access_value_hash(secrets.accessValue));
    set_setting(paths.program, key::MasterPasswordHash, secret::hash_exact(secrets.masterPassword));
    const QString adminHash = secret::hash_password(secrets.adminInitialPassword);
    set_setting(paths.program, key::AdminInitialPasswordHash, adminHash);

    create_databases(paths.data, Location::DataFolder);
    create_database(QDir(paths.program).filePath("cdepose.mdb"), *registry().database("cdepose.mdb")).close();  // cross-zone list of confirmations
    // The postal batch list and the folder its invoice PDF files are written to.
    create_database(QDir(paths.program).filePath("maileva.mdb"), *registry().database("maileva.mdb")).close();
    make_folder(QDir(paths.program).filePath("FACTURE"));
    QStringList counters;
    for (const QString& kind : numbered_kinds()) counters << numbering_file(kind);
    installation_counter_rows(paths.data, counters);

    db::Database master = db::Database::open(paths.data + "mondrel.mdb");
    master.execute(
        "insert into strspecif (spe_cod, spe_nom, spe_pied, spe_mon, spe_btl, spe_cdc, spe_csg, "
        "spe_cns, spe_lic, spe_cpt) values (?, ?, ?, ?, 'N', 'N', 'N', 'N', '', ?)",
        {company.code, company.name, company.footer, company.currency, company.currency});
    // No window writes the currencies: they come with the company database.
    for (const auto& [code, label, rate] : {std::tuple{"EUR", "Euro", 1.0}, std::tuple{"CHF", "Franc suisse", 0.9415},
                                            std::tuple{"GBP", "Livre sterling", 0.8573},
                                            std::tuple{"USD", "Dollar US", 1.0850}})
        master.execute("insert into strmonnaie (mon_cle, mon_lib, mon_euro) values (?, ?, ?)",
                       {QString::fromUtf8(code), QString::fromUtf8(label), rate});
    master.close();

    db::Database users = db::Database::open(paths.data + "droits_users.mdb");
    users.beginTrans();
    users.execute("insert into strprofil values ('ADMIN', 'Service support', 'N', 'O', 'O', 'O', 'X', 'O', 'O')");
    users.execute("insert into strprofil values ('SUPER', 'Super User', 'N', 'O', 'O', 'O', 'X', 'O', 'O')");
    const QStringList rights = {"Gestion client par zone", "Modification fabrication article",
                                "Suppression article/client/fournisseur", "Transfert d'un lot",
                                "Suppression lignes/documents", "Doc.à partir des dépôts 999/QUA"};
    for (int i = 0; i < rights.size(); ++i)
        users.execute("insert into strdroits (droit_code, droit_lib) values (?, ?)",
                      {QStringLiteral("D%1").arg(i + 1), rights[i]});
    users.execute(
        "insert into strparam (par_login, par_lib, par_pwd, par_dossier, par_abr, par_profil) "
        "values ('admin', 'Administrateur', ?, 'admin', 'ADM', 'ADMIN')",
        {adminHash});
    users.commitTrans();
    users.close();
    record_databases_level(paths.data);  // every database of the data folder is there

    prepare_user_folder(paths, QStringLiteral("admin"));
    return paths;
}

void prepare_user_folder(const InstallationPaths& paths, const QString& folder) {
    const QString path = folder.isEmpty() ? paths.users : QDir(paths.users).filePath(folder);
    make_folder(path);
    make_folder(QDir(path).filePath("resa"));
    // The zone templates made now get the counter rows of the year and the next; those of an
    // existing folder keep theirs.
    QStringList newTemplates;
    for (const QString& kind : numbered_kinds()) {
        const QString file = installation_zone_template(kind);
        if (!QFileInfo::exists(QDir(path).filePath(file))) newTemplates << file;
    }
    create_databases(path, Location::UserFolder);
    installation_counter_rows(path, newTemplates);
}

void add_profile(const InstallationPaths& paths, const QString& code, const QString& label,
                 const QString& zone, const QString& d1, const QString& d2, const QString& d3,
                 const QString& d4, const QString& d5, const QString& d6) {
    db::Database users = db::Database::open(paths.data + "droits_users.mdb");
    users.execute(
        "insert into strprofil (profil_code, profil_lib, profil_d1, profil_d2, profil_d3, "
        "profil_d4, profil_d0, profil_d5, profil_d6) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {code, label, d1, d2, d3, d4, zone, d5, d6});
}

void add_account(const InstallationPaths& paths, const QString& login, const QString& password,
                 const QString& name, const QString& folder, const QString& abbreviation,
                 const QString& profile) {
    db::Database users = db::Database::open(paths.data + "droits_users.mdb");
    users.execute(
        "insert into strparam (par_login, par_lib, par_pwd, par_dossier, par_abr, par_profil) "
        "values (?, ?, ?, ?, ?, ?)",
        {login, name, secret::hash_password(password), folder, abbreviation, profile});
    users.close();
    prepare_user_folder(paths, folder);
}

}  // namespace kv::data
