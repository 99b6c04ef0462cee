#pragma once

#include "apis/models/response/province_response_model.h"
#include "apis/step_four_api.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <functional>

namespace ekyc {

// The places of the step's pickers: with their wards for the addresses, and with their branches
// for the branch pickers. Both forms load them with their lead.
class StepFourPlaces : public QObject {
    Q_OBJECT
    // Large, so they tell only of their own changes and are not handed over again at every redraw.
    Q_PROPERTY(QList<ekyc::ProvinceInfos> provinceInfos READ provinceInfos NOTIFY placesChanged)
    Q_PROPERTY(QList<ekyc::ProvinceInfos> provinceInfosHasBrannch READ provinceInfosHasBrannch NOTIFY placesChanged)

public:
    explicit StepFourPlaces(std::function<StepFourApi()> makeApi, QObject *parent = nullptr);

    const QList<ProvinceInfos> &provinceInfos() const { return m_provinceInfos; }
    const QList<ProvinceInfos> &provinceInfosHasBrannch() const { return m_provinceInfosHasBrannch; }

    // Both lists, one after the other; fails with the failing call's error.
    QCoro::Task<> load();

Q_SIGNALS:
    void placesChanged();

private:
    std::function<StepFourApi()> m_makeApi;
    QList<ProvinceInfos> m_provinceInfos;
    QList<ProvinceInfos> m_provinceInfosHasBrannch;
};

} // namespace ekyc
