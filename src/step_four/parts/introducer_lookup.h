#pragma once

#include "apis/step_four_api.h"
#include "foundation/change_notifier.h"
#include "utils/throttler.h"

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace ekyc {

class FourPointTwoForm;
class TimerSource;

// The introducer ("DAO") code of the 4.2 form: as typed, the name the lookup found and its error
// line. The code looked up goes into the form.
class IntroducerLookup : public ekyc::ChangeNotifier {
    Q_OBJECT
    Q_PROPERTY(QString daoNumber READ daoNumber NOTIFY changed)
    Q_PROPERTY(QString daoName READ daoName NOTIFY changed)
    Q_PROPERTY(QString errorDao READ errorDao NOTIFY changed)

public:
    // The code is looked up this long after the last time its field lost focus.
    static constexpr std::chrono::milliseconds daoLookupDelay{700};

    IntroducerLookup(std::function<StepFourApi()> makeApi, FourPointTwoForm &form, TimerSource &timers,
                     QObject *parent = nullptr);

    QString daoNumber() const { return m_daoNumber; }
    QString daoName() const { return m_daoName; }
    QString errorDao() const { return m_errorDao; }

    // Stores without redrawing: the field already shows what was typed.
    Q_INVOKABLE void setDaoNumber(const QString &daoNumber);
    // Looks up a code of 4 to 6 characters and puts the code into the form. A failure leaves the
    // name and the error empty and the form as it was.
    QCoro::Task<> getDAO();
    // The field lost focus: looks the code up once the field has stayed left for daoLookupDelay.
    Q_INVOKABLE void daoFieldLostFocus();
    // The 4.2 screen is gone: a pending lookup is dropped.
    Q_INVOKABLE void cancelDaoLookup();

private:
    std::function<StepFourApi()> m_makeApi;
    FourPointTwoForm &m_form;
    Debouncer m_daoLookup;
    int m_daoLookups = 0; // tells the latest lookup's answer from older ones still on their way
    QString m_daoNumber;
    QString m_daoName;
    QString m_errorDao;
};

} // namespace ekyc
