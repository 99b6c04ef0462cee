#pragma once

// The step-four holder with its parts over a loopback service, for the tests of the parts.

#include "apis/models/json_codec.h"
#include "apis/step_four_api.h"
#include "shell/routes.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four_answers.h"
#include "support/api_test_support.h"
#include "support/await_task.h"
#include "support/manual_timer_source.h"
#include "support/recording_shell.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QVariant>

namespace ekyc::StepFourTest {

using namespace StepFourAnswers;

// Writes `name` of `record` through its wire form, as a service answer would have held it. False,
// with nothing changed, for a name the record does not have or a value it cannot hold.
template <typename Record> bool writeField(Record &record, const QString &name, const QVariant &value)
{
    QJsonObject json = QJsonDocument::fromJson(wire::encode(record.toJson())).object();
    if (!json.contains(name))
        return false;
    json.insert(name, QJsonValue::fromVariant(value));
    try {
        record = Record::fromJson(wire::parseObject(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    } catch (const DecodeError &) {
        return false;
    }
    return true;
}

struct Fixture : ApiFixture {
    void expectPlaces()
    {
        server.expect("GET", placesPath, {200, places("Hà Nội")});
        server.expect("GET", branchPlacesPath, {200, places("Hà Nội (chi nhánh)")});
    }

    void load41(const QByteArray &lead = lead41())
    {
        server.expect("GET", lead41Path, {200, lead});
        expectPlaces();
        awaitTask(notifier.fourPointOne().loadLeadInfo41());
    }

    void load42(const QJsonObject &lead = lead42Data())
    {
        server.expect("GET", lead42Path, {200, answer(lead)});
        expectPlaces();
        awaitTask(notifier.fourPointTwo().loadLeadInfo42());
    }

    void loadCards(const QStringList &types)
    {
        server.expect("GET", cardsPath, {200, cards(types)});
        awaitTask(notifier.cards().getListCards());
    }

    // A 4.2 form that passes every check, with a card delivered home.
    void fillFourPointTwo()
    {
        load42();
        notifier.fourPointTwo().chooseOpenPrimeCard(0);
        notifier.fourPointTwo().chooseVirtualCard(0);
        notifier.fourPointTwo().chooseReceiveCardAt(0);
    }

    QJsonObject body(qsizetype request) const
    {
        return QJsonDocument::fromJson(server.requests().at(request).body).object();
    }

    // Points the transport at a loopback port nobody listens on.
    void breakTransport() { settings.baseUrl = QStringLiteral("http://127.0.0.1:1/"); }

    ManualTimerSource timers;
    RecordingNavigator navigator;
    RecordingDialogs dialogs;
    EKycStepFourNotifier notifier{
        {[this] { return StepFourApi(api); }, navigator, dialogs, toasts, timers, server.baseUrl()}};
    QSignalSpy placesSpy{&notifier.places(), &StepFourPlaces::placesChanged};
};

} // namespace ekyc::StepFourTest
