#include "step_four/parts/introducer_lookup.h"

#include "foundation/logging.h"
#include "step_four/parts/four_point_two_form.h"

#include <utility>

namespace ekyc {

IntroducerLookup::IntroducerLookup(std::function<StepFourApi()> makeApi, FourPointTwoForm &form, TimerSource &timers,
                                   QObject *parent)
    : ChangeNotifier(parent), m_makeApi(std::move(makeApi)), m_form(form), m_daoLookup(daoLookupDelay, timers)
{
}

void IntroducerLookup::setDaoNumber(const QString &daoNumber)
{
    m_daoNumber = daoNumber;
}

QCoro::Task<> IntroducerLookup::getDAO()
{
    const int lookup = ++m_daoLookups;
    // The code looked up is the one that goes into the form, even if the field changes meanwhile.
    const QString number = m_daoNumber;
    m_errorDao.clear();
    m_daoName.clear();
    try {
        if (number.size() >= 4 && number.size() <= 6) {
            const DAOResponseModel answer = co_await m_makeApi().getDAO(number);
            if (lookup != m_daoLookups)
                co_return;
            m_daoName = answer.data.name;
            if (m_daoName.isEmpty())
                m_errorDao = QStringLiteral("Mã DAO Không chính xác");
        }
        m_form.takeDaoCode(number);
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "introducer lookup failed:" << error.what();
        if (lookup != m_daoLookups)
            co_return;
    }
    notifyListeners();
}

void IntroducerLookup::daoFieldLostFocus()
{
    m_daoLookup.run([this] { getDAO(); });
}

void IntroducerLookup::cancelDaoLookup()
{
    m_daoLookup.dispose();
}

} // namespace ekyc
