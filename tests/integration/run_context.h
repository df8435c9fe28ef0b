#pragma once
// A run of the integration window as the signed-in user starts it: the company's main
// database, its data and program folders, the user and the profile.
#include "integration/integration_kinds.h"
#include "shell/QV_variable.h"

namespace kv::test {

inline integration::RunContext signed_in_run(const db::Database& mondrel, const QString& filePath = QString()) {
    integration::RunContext c;
    c.mondrel = mondrel;
    c.filePath = filePath;
    c.dataFolder = gv().chemin_data;
    c.programFolder = gv().chemin_app;
    c.user = gv().user_abr;
    c.profile = gv().user_profil;
    return c;
}

}  // namespace kv::test
