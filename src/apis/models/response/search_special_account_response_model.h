#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QList>
#include <QString>

#include <array>

namespace ekyc {

// Answer of the special-number search: the offered numbers grouped by their length, 3 to 12
// digits.
struct SearchSpecialAccountResponseModel : wire::Record<SearchSpecialAccountResponseModel, BaseResponseModel> {
    struct DataItem : wire::Record<DataItem> {
        QString account;
        QString onlineFeeAmount;  // formatted by the service
        QString offlineFeeAmount; // formatted by the service
        QString feeCurrency;
        double vatAmount = 0.0;
        QString vipCode;

        static const wire::Fields<DataItem> &fields()
        {
            using M = DataItem;
            static const wire::Fields<M> list{{"account", &M::account},
                                              {"onlineFeeAmount", &M::onlineFeeAmount},
                                              {"offlineFeeAmount", &M::offlineFeeAmount},
                                              {"feeCurrency", &M::feeCurrency},
                                              {"vatAmount", &M::vatAmount},
                                              {"vipCode", &M::vipCode}};
            return list;
        }
    };

    struct Data : wire::Record<Data> {
        QList<DataItem> vip3;
        QList<DataItem> vip4;
        QList<DataItem> vip5;
        QList<DataItem> vip6;
        QList<DataItem> vip7;
        QList<DataItem> vip8;
        QList<DataItem> vip9;
        QList<DataItem> vip10;
        QList<DataItem> vip11;
        QList<DataItem> vip12;

        static constexpr int shortestLength = 3;
        static constexpr int longestLength = 12;

        // The numbers of one length; a length the service never groups by has none.
        const QList<DataItem> &list(int length) const
        {
            static const QList<DataItem> none;
            if (length < shortestLength || length > longestLength)
                return none;
            return this->*lists()[std::size_t(length - shortestLength)].member;
        }

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list = [] {
                wire::Fields<Data> byLength;
                for (const auto &[key, member] : lists())
                    byLength.emplace_back(key, member);
                return byLength;
            }();
            return list;
        }

    private:
        struct ListKey {
            const char *key;
            QList<DataItem> Data::*member;
        };
        // In length order, so index = length - shortestLength.
        static const std::array<ListKey, longestLength - shortestLength + 1> &lists()
        {
            static const std::array<ListKey, longestLength - shortestLength + 1> table{{
                {"vip3", &Data::vip3},
                {"vip4", &Data::vip4},
                {"vip5", &Data::vip5},
                {"vip6", &Data::vip6},
                {"vip7", &Data::vip7},
                {"vip8", &Data::vip8},
                {"vip9", &Data::vip9},
                {"vip10", &Data::vip10},
                {"vip11", &Data::vip11},
                {"vip12", &Data::vip12},
            }};
            return table;
        }
    };

    Data data;

    static const wire::Fields<SearchSpecialAccountResponseModel> &fields()
    {
        using M = SearchSpecialAccountResponseModel;
        // Unlike most answers, all five envelope fields must be there.
        static const wire::Fields<M> list{{BaseResponseModel::fields(), wire::Presence::Required}, {"data", &M::data}};
        return list;
    }
};

} // namespace ekyc
