/*
 * Builds a company folder under dir_ and offers the steps a test needs on it: adding profiles and
 * accounts, opening a database and filling the global context as a sign-in does. The paths set by
 * the constructor feed all the later methods. signIn looks up the account, then the profile that
 * account names, so both must exist before it runs for the rights to be filled.
 */
#include "tests/support/support.h"

#include "data/installation.h"
#include "shell/QV_variable.h"
#include "shell/company.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace kv::test {

void copy_tree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cutting the length of `from` leaves the relative part with its leading slash: "/a/b/c"
        // from "/a" gives "/b/c". A `from` ending in a slash would lose that separator.
        const QString target = to + path.mid(from.size());
        // QFile::copy does not overwrite an existing target, and ASSERT_TRUE leaves the function
        // at the first copy that fails.
        if (it.fileInfo().isDir()) QDir().mkpath(target);
        else ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}

Installation::Installation(const QString& companyCode, const QString& companyName) {
    data::CompanyOptions company;
    company.code = companyCode;
    company.name = companyName;
    paths_ = data::create_installation(dir_.path() + QStringLiteral("/korvalis"), company);
}

db::Database Installation::open(const QString& file) const { return db::Database::open(paths_.data + file); }

void Installation::signIn(const QString& login) {
    GlobalContext& g = gv();
    // Resets everything first, so that no right of an earlier sign-in survives when the profile
    // has no row and its block below is skipped.
    g = GlobalContext{};
    g.chemin_app = paths_.program;
    g.chemin_data = paths_.data;
    g.chemin_user = paths_.users;
    g.racine_user = paths_.users;
    QString problem;
    EXPECT_TRUE(shell::read_company_settings(&problem)) << problem.toStdString();

    db::Database users = open(QStringLiteral("droits_users.mdb"));
    db::Recordset a = users.openRecordset(
        QStringLiteral("select par_abr, par_profil, par_lib, par_dossier from strparam where par_login = ?"),
        {login});
    EXPECT_FALSE(a.eof()) << "no account " << login.toStdString();
    // EXPECT_FALSE does not leave the function, so this return keeps fields from being read
    // without a row.
    if (a.eof()) return;
    g.user_abr = a.text("par_abr");
    g.user_profil = a.text("par_profil");
    g.user_lib = a.text("par_lib");
    g.chemin_user = g.racine_user + a.text("par_dossier") + QLatin1Char('/');
    db::Recordset p = users.openRecordset(QStringLiteral("select * from strprofil where profil_code = ?"),
                                          {g.user_profil});
    if (!p.eof()) {
        g.zone_profil = p.text("profil_d0");
        g.droit_zone = p.text("profil_d1");
        g.droit_fab = p.text("profil_d2");
        g.droit_supp = p.text("profil_d3");
        g.droit_lot = p.text("profil_d4");
        g.droit_supp_doc = p.text("profil_d5");
        g.droit_dep = p.text("profil_d6");
    }
    g.aig_suivi = QStringLiteral("N");
}

void Installation::addProfile(const QString& code, const QString& zone, const QString& rights) {
    // One character per right, by position: "ON" gives "O", "N" and then four empty strings.
    auto r = [&](int i) { return rights.mid(i, 1); };
    data::add_profile(paths_, code, code, zone, r(0), r(1), r(2), r(3), r(4), r(5));
}

void Installation::addAccount(const QString& login, const QString& password, const QString& profile,
                              const QString& abbreviation, const QString& folder) {
    // Only a null folder falls back to the login; an empty but non-null one is passed on as given.
    data::add_account(paths_, login, password, login, folder.isNull() ? login : folder, abbreviation,
                      profile);
}

}  // namespace kv::test
