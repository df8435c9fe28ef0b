#include "reservation/demo_reservations.h"

#include "reservation/resa_store.h"

#include <QDate>
#include <QDir>

namespace kv::reservation {

void fill_demo_reservations(const data::InstallationPaths& paths) {
    db::Database resa = db::Database::open(QDir(paths.data).filePath(QStringLiteral("reservation.mdb")));
    const ResaScope company{QStringLiteral("N"), QStringLiteral("X"), QStringLiteral("ADM"), QString()};
    const data::NumberRequest request = number_request(paths.data, company);
    const QDate today = QDate::currentDate();
    const auto d = [&](int days) { return today.addDays(days).toString(QStringLiteral("dd/MM/yyyy")); };

    // A knee prosthesis series at the Clinique du Parc: two poses, three sets lent.
    ResaHeader h;
    h.num_clt = QStringLiteral("000001");
    h.nom_clt = QStringLiteral("CLINIQUE DU PARC");
    h.nom_emetteur = QStringLiteral("Dr MARTIN");
    h.date = d(0);
    h.liv_date = d(5);
    h.liv_heure = QStringLiteral("08:30");
    h.liv_lieu_num = QStringLiteral("000001");
    h.liv_lieu_nom = QStringLiteral("CLINIQUE DU PARC");
    h.liv_lieu_ad = {QStringLiteral("Bloc opératoire"), QStringLiteral("12 rue des Lilas"), QString(),
                     QString(), QStringLiteral("69006 LYON")};
    h.retour_date = d(9);
    h.retour_lieu_nom = h.liv_lieu_nom;
    h.retour_lieu_ad = h.liv_lieu_ad;
    const QString first = create_reservation(resa, request, h);
    add_material(resa, first,
                 {QStringLiteral("ANC-GEN-01"), QStringLiteral("Ancillaire genou primaire\r\nBoîte fémorale\r\nBoîte tibiale"),
                  QStringLiteral("000001"), QStringLiteral("ORTHOGENESE SA"), true,
                  QStringLiteral("Stériliser à réception")});
    add_material(resa, first,
                 {QStringLiteral("IMP-GEN-T3"), QStringLiteral("Implants genou taille 3"), QStringLiteral("000001"),
                  QStringLiteral("ORTHOGENESE SA"), true, QString()});
    add_material(resa, first,
                 {QStringLiteral("MOT-02"), QStringLiteral("Moteur chirurgical\r\nbatteries x2"), QStringLiteral("000002"),
                  QStringLiteral("ARTICULA IMPLANTS"), false, QStringLiteral("Prévoir batteries chargées")});
    add_intervention(resa, first,
                     {d(6), QStringLiteral("C01"), QStringLiteral("Dr Antoine BERTRAND"),
                      {QStringLiteral("001"), QStringLiteral("002"), QString(), QString(), QString()}});
    add_intervention(resa, first,
                     {d(8), QStringLiteral("C02"), QStringLiteral("Dr Hélène FAURE"),
                      {QStringLiteral("001"), QStringLiteral("003"), QString(), QString(), QString()}});
    maj_dispo(resa, first);

    // A hip revision at the Hôpital Saint Joseph: one pose, one set still to be confirmed.
    ResaHeader h2;
    h2.num_clt = QStringLiteral("000003");
    h2.nom_clt = QStringLiteral("HOPITAL SAINT JOSEPH");
    h2.nom_emetteur = QStringLiteral("Mme LEROY");
    h2.date = d(1);
    h2.liv_date = d(12);
    h2.liv_lieu_num = QStringLiteral("000003");
    h2.liv_lieu_nom = QStringLiteral("HOPITAL SAINT JOSEPH");
    h2.liv_lieu_ad = {QStringLiteral("Pharmacie"), QStringLiteral("26 boulevard de Louvain"), QString(), QString(),
                      QStringLiteral("13008 MARSEILLE")};
    h2.retour_date = d(15);
    h2.retour_lieu_nom = h2.liv_lieu_nom;
    h2.retour_lieu_ad = h2.liv_lieu_ad;
    const QString second = create_reservation(resa, request, h2);
    add_material(resa, second,
                 {QStringLiteral("ANC-HAN-REV"), QStringLiteral("Ancillaire révision hanche"), QStringLiteral("000002"),
                  QStringLiteral("ARTICULA IMPLANTS"), false, QString()});
    add_intervention(resa, second,
                     {d(14), QStringLiteral("C03"), QStringLiteral("Pr Olivier MERCIER"),
                      {QStringLiteral("001"), QString(), QString(), QString(), QString()}});
    maj_dispo(resa, second);
    resa.close();
}

}  // namespace kv::reservation
