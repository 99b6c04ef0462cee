#pragma once

// The test customer's identity card: what the virtual camera's footage prints on it, what the sandbox's document
// reading answers for a chip card by default, and the number the walk registers, so that a review shows the lines
// of the card it pictures. UTF-8, as the card prints them and the reading returns them.
namespace ekyc::specimen_card {

inline constexpr char idNumber[] = "079123456789";
inline constexpr char fullName[] = "NGUYỄN VĂN AN";
inline constexpr char dateOfBirth[] = "15/08/1990";
inline constexpr char sex[] = "Nam";
inline constexpr char nationality[] = "Việt Nam";
inline constexpr char placeOfOrigin[] = "Phường Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội";
// The residence as the reading keeps it, a street and a ward of the sandbox's places, and as the card prints it,
// which the reading composes of those.
inline constexpr char street[] = "Số 12 Hàng Bạc";
inline constexpr char wardCode[] = "00209";
inline constexpr char placeOfResidence[] = "Số 12 Hàng Bạc, Phường Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội";
inline constexpr char dateOfExpiry[] = "15/08/2030";
inline constexpr char dateOfIssue[] = "10/05/2021";
inline constexpr char issuedBy[] = "CỤC CẢNH SÁT QUẢN LÝ HÀNH CHÍNH VỀ TRẬT TỰ XÃ HỘI";

} // namespace ekyc::specimen_card
