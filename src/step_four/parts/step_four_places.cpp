#include "step_four/parts/step_four_places.h"

#include "step_four/parts/answers.h"

#include <utility>

namespace ekyc {

StepFourPlaces::StepFourPlaces(std::function<StepFourApi()> makeApi, QObject *parent)
    : QObject(parent), m_makeApi(std::move(makeApi))
{
}

QCoro::Task<> StepFourPlaces::load()
{
    const ProvinceResponseModel places = co_await m_makeApi().getProvinceNotHasBranch();
    m_provinceInfos = StepFourAnswer::granted(places, "the places").data.provinceInfos;
    Q_EMIT placesChanged();
    const ProvinceResponseModel withBranches = co_await m_makeApi().getProvinceHasBranch();
    m_provinceInfosHasBrannch = StepFourAnswer::granted(withBranches, "the places with branches").data.provinceInfos;
    Q_EMIT placesChanged();
}

} // namespace ekyc
