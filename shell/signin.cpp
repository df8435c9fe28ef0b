#include "shell/signin.h"
#include "data/coded_lists.h"

#include "data/settings.h"
#include "platform/db/db.h"
#include "platform/secret/password.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QTextStream>

namespace kv::shell {

QString as_folder(const QString& line) {
    if (line.endsWith(QLatin1Char('/')) || line.endsWith(QLatin1Char('\\'))) return line;
    return line + QLatin1Char('/');
}

bool access_granted(const QString& programFolder, const QString& rowCode) {
    const QString hash = data::setting(programFolder, data::key::AccessValueHash).toString();
    return secret::verify_exact(hash, rowCode.trimmed());
}

std::optional<QString> user_work_folder(const QString& root, const QString& folder) {
    if (!connexion::valid_user_folder(folder)) return std::nullopt;
    const QString base = QDir::cleanPath(root);
    const QString joined = QDir::cleanPath(QDir(base).filePath(folder));
    // One component joined to the root stays directly inside it.
    if (QFileInfo(joined).path() != base) return std::nullopt;
    return joined + QLatin1Char('/');
}

SignInStatus sign_in(const QString& login, const QString& password) {
    GlobalContext& g = gv();
    db::Database users = db::Database::open(g.chemin_data + QStringLiteral("droits_users.mdb"));

    // The master password opens the administrator's account while it still holds the initial
    // password: both are settings, kept as hashes.
    std::optional<QString> adminInitialHash;
    if (login == QLatin1String("admin")) {
        const QString master = data::setting(g.chemin_app, data::key::MasterPasswordHash).toString();
        if (secret::verify_exact(master, password))
            adminInitialHash =
                data::setting(g.chemin_app, data::key::AdminInitialPasswordHash).toString();
    }

    db::Recordset rs = users.openRecordset(
        QStringLiteral("select * from strparam where par_login = ? order by rowid"), {login});
    bool found = false;
    for (; !rs.eof(); rs.moveNext()) {
        const QString stored = rs.text(QStringLiteral("par_pwd"));
        if (adminInitialHash) {
            if (!adminInitialHash->isEmpty() && stored == *adminInitialHash) { found = true; break; }
            continue;
        }
        if (secret::is_hash(stored)) {
            if (secret::verify_password(stored, password)) { found = true; break; }
        } else if (!stored.isEmpty() && stored.compare(password, Qt::CaseInsensitive) == 0) {
            // A password left in the clear by an older installation: accepted once, then
            // replaced by its hash.
            rs.edit();
            rs.setValue(QStringLiteral("par_pwd"), secret::hash_password(password));
            rs.update();
            found = true;
            break;
        }
    }
    if (!found) return SignInStatus::Invalid;

    // The context changes only once the account, its folder and its profile are all read: a
    // refused attempt leaves it as it was for the next one.
    const QString profileCode = rs.text(QStringLiteral("par_profil"));
    const std::optional<QString> folder =
        user_work_folder(g.racine_user, rs.text(QStringLiteral("par_dossier")));
    if (!folder) return SignInStatus::BadFolder;

    db::Recordset profile = users.openRecordset(
        QStringLiteral("select * from strprofil where profil_code = ? order by rowid"),
        {profileCode});
    if (profile.eof()) return SignInStatus::ProfileGone;
    // A user who works by zone reads and numbers in the files of the zone his abbreviation
    // names: without a zone of the list every window of his would refuse him one by one.
    if (profile.text(QStringLiteral("profil_d1")) == QLatin1String("O")) {
        db::Database master = db::Database::open(g.chemin_data + QStringLiteral("mondrel.mdb"), db::OpenMode::ReadOnly);
        const bool listed = data::list_holds(master, QStringLiteral("Z"), rs.text(QStringLiteral("par_abr")));
        master.close();
        if (!listed) return SignInStatus::NotAZone;
    }
    g.user_abr = rs.text(QStringLiteral("par_abr"));
    g.user_profil = profileCode;
    g.user_lib = rs.text(QStringLiteral("par_lib"));
    g.chemin_user = *folder;
    g.zone_profil = profile.text(QStringLiteral("profil_d0"));
    g.droit_zone = profile.text(QStringLiteral("profil_d1"));
    g.droit_fab = profile.text(QStringLiteral("profil_d2"));
    g.droit_supp = profile.text(QStringLiteral("profil_d3"));
    g.droit_lot = profile.text(QStringLiteral("profil_d4"));
    g.droit_supp_doc = profile.text(QStringLiteral("profil_d5"));
    g.droit_dep = profile.text(QStringLiteral("profil_d6"));
    rs.close();
    profile.close();
    users.close();
    return SignInStatus::Ok;
}

}  // namespace kv::shell
