#pragma once

#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/response/lead_info_response_model_41.h"
#include "apis/step_four_api.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ekyc {

class Navigator;
class StepFourPlaces;
class ToastHelper;

// The error lines of the personal-information form.
struct FourPointOneErrors {
    Q_GADGET
    Q_PROPERTY(bool errorGender MEMBER errorGender)
    Q_PROPERTY(bool residentalFourPointOneAddressError MEMBER residentalFourPointOneAddressError)
    Q_PROPERTY(bool currentFourPointOneAddressError MEMBER currentFourPointOneAddressError)

public:
    bool errorGender = false;
    bool residentalFourPointOneAddressError = false;
    bool currentFourPointOneAddressError = false;

    bool operator==(const FourPointOneErrors &) const = default;
};

// The personal-information form (4.1): its lead, the form made from it, the switch that takes the
// permanent address as the current one, the purpose, the error lines and the submission.
//
// The switch and the form's "isUseCurAddress" agree whatever the order: a load takes the switch
// as the customer last set it, and the switch's setter writes the form, so what is drawn is sent.
// The purpose shown is always the one sent: a lead's known code moves the drop-down to it, and a
// lead without one takes the one shown.
class FourPointOneForm : public QObject {
    Q_OBJECT
    // The lead and both place lists have arrived (once; never false again).
    Q_PROPERTY(bool isLoadedLeadInfo41 READ isLoadedLeadInfo41 NOTIFY formChanged)
    // The last load ended in a failure: the screen offers to load again. Cleared when a load starts.
    Q_PROPERTY(bool fourPointOneLoadFailed READ fourPointOneLoadFailed NOTIFY loadFailedChanged)
    // The form and the lead as maps keyed by their wire names; empty before the first load.
    Q_PROPERTY(QVariantMap fourPointOneRequest READ fourPointOneRequestItem NOTIFY formChanged)
    Q_PROPERTY(QVariantMap leadInfo41 READ leadInfo41Item NOTIFY formChanged)
    // The marked positions of the rows, from the form; -1 while none (or no form yet).
    Q_PROPERTY(int genderIndex READ genderIndex NOTIFY formChanged)
    Q_PROPERTY(int usCitizenIndex READ usCitizenIndex NOTIFY formChanged)
    Q_PROPERTY(bool usePermantAddressAsCurrentAddress READ usePermantAddressAsCurrentAddress NOTIFY formChanged)
    Q_PROPERTY(int selectedUsesIndex READ selectedUsesIndex NOTIFY formChanged)
    Q_PROPERTY(ekyc::FourPointOneErrors errors READ errors NOTIFY errorsChanged)
    // The submission is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY busyChanged)
    // Changes when the address fields must take the form's values and errors again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // EKycCheckedButtonModel values of the rows, EKycDropDownButtonModel values of the purposes.
    Q_PROPERTY(QVariantList genders READ genderItems CONSTANT)
    Q_PROPERTY(QVariantList usCitizenAnswers READ usCitizenAnswerItems CONSTANT)
    Q_PROPERTY(QVariantList purposes READ purposeItems CONSTANT)

public:
    struct Dependencies {
        std::function<StepFourApi()> makeApi;
        StepFourPlaces &places;
        Navigator &navigator;
        ToastHelper &toasts;
    };

    explicit FourPointOneForm(Dependencies dependencies, QObject *parent = nullptr);

    // Null until the first load has run. Edited in place.
    const LeadInfoResponseModel41 *leadInfoResponseModel41() const { return opt(m_lead); }
    LeadInfoResponseModel41 *leadInfoResponseModel41() { return opt(m_lead); }
    const FourPointOneRequestModel *fourPointOneRequestModel() const { return opt(m_request); }
    FourPointOneRequestModel *fourPointOneRequestModel() { return opt(m_request); }

    bool isLoadedLeadInfo41() const { return m_isLoaded; }
    bool fourPointOneLoadFailed() const { return m_loadFailed; }
    int genderIndex() const;
    int usCitizenIndex() const;
    bool usePermantAddressAsCurrentAddress() const { return m_usePermantAddressAsCurrentAddress; }
    int selectedUsesIndex() const { return m_selectedUsesIndex; }
    FourPointOneErrors errors() const { return m_errors; }
    bool isLoading() const { return m_isLoading; }
    int revision() const { return m_revision; }

    // Also the form's "isUseCurAddress", so the switch drawn is the one sent.
    Q_INVOKABLE void setUsePermantAddressAsCurrentAddress(bool use);
    // Flips the switch together with the form's flag.
    Q_INVOKABLE void checkUsePermantAddressAsCurrentAddress();
    // Also the form's purpose; a position outside the list is ignored.
    Q_INVOKABLE void setSelectedUsesIndex(int index);

    // The screen's choices, picks and typing. Each writes the form (and, for the permanent
    // address, the lead the picker restores from) and redraws, except the typing, which the
    // field already shows. Before the first load there is nothing to write: a choice then only
    // redraws, so the screen keeps showing what the form has.
    Q_INVOKABLE void chooseGender(const QString &tag);
    Q_INVOKABLE void chooseUSCitizen(const QString &tag);
    Q_INVOKABLE void pickResidentialPlace(int level, const QString &code, const QString &name);
    Q_INVOKABLE void editResidentialAddress(const QString &text);
    Q_INVOKABLE void residentialAddressLostFocus();
    Q_INVOKABLE void pickCurrentPlace(int level, const QString &code, const QString &name);
    Q_INVOKABLE void editCurrentAddress(const QString &text);
    Q_INVOKABLE void currentAddressLostFocus();

    // The lead, then both place lists. A failure ends the load quietly, leaving the screen on
    // its placeholders and offering to load again.
    QCoro::Task<> loadLeadInfo41();
    Q_INVOKABLE bool validateFourPointOne();
    // Validates, sends and on acceptance opens the 4.2 screen on top. The busy flag ends with
    // the request, also when it fails.
    QCoro::Task<> submitFourPointOne();

    // The screen's moments and presses: run the operations above without waiting for them.
    Q_INVOKABLE void enterFourPointOne();
    // Loads again after a failure, once: a press while nothing has failed (or the load runs) is ignored.
    Q_INVOKABLE void retryFourPointOne();
    // Ignored while the submission runs.
    Q_INVOKABLE void continueFourPointOne();

Q_SIGNALS:
    void formChanged();
    void loadFailedChanged();
    void errorsChanged();
    void busyChanged();
    void revisionChanged();

private:
    template <typename T> static T *opt(std::optional<T> &value) { return value ? &*value : nullptr; }
    template <typename T> static const T *opt(const std::optional<T> &value) { return value ? &*value : nullptr; }

    void mapLeadInfo41();
    void setErrors(const FourPointOneErrors &errors);
    void setIsLoading(bool isLoading);
    // The form was replaced or written: what it draws, and the text fields that follow it.
    void redrawForm();

    QVariantMap fourPointOneRequestItem() const;
    QVariantMap leadInfo41Item() const;
    QVariantList genderItems() const;
    QVariantList usCitizenAnswerItems() const;
    QVariantList purposeItems() const;

    Dependencies m_deps;
    std::optional<LeadInfoResponseModel41> m_lead;
    std::optional<FourPointOneRequestModel> m_request;
    bool m_isLoaded = false;
    bool m_loadFailed = false;
    bool m_usePermantAddressAsCurrentAddress = true;
    int m_selectedUsesIndex = 0;
    FourPointOneErrors m_errors;
    bool m_isLoading = false;
    int m_revision = 0;
};

} // namespace ekyc
