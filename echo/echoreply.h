#pragma once

#include <QString>
#include <QtGlobal>

#include <bit>
#include <cstddef>

// The record one echo's result comes back in: the 28-byte reply header of the
// old 32-bit echo interface, then 250 bytes of reply data. 278 bytes,
// little-endian, no gaps. The caller clears it before its first use; fields
// the echo does not write keep what the caller put there.
#pragma pack(push, 1)
struct EchoReply {
    qint32 replyAddress;  // sender of the reply, network order in memory
    qint32 status;        // 0 for an echo reply, else one of the status codes below
    qint32 roundTripTime; // whole milliseconds; 0 without a reply, and under 1 ms
    qint16 dataSize;      // bytes of reply data
    quint16 reserved;
    quint32 dataPointer; // identifies the reply data; shown as a number only
    struct {
        quint8 ttl;
        quint8 tos;
        quint8 flags;
        quint8 optionsSize;
        quint32 optionsData;
    } options;
    char data[250];
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "the record is little-endian");
static_assert(sizeof(EchoReply) == 278);
static_assert(offsetof(EchoReply, replyAddress) == 0);
static_assert(offsetof(EchoReply, status) == 4);
static_assert(offsetof(EchoReply, roundTripTime) == 8);
static_assert(offsetof(EchoReply, dataSize) == 12);
static_assert(offsetof(EchoReply, reserved) == 14);
static_assert(offsetof(EchoReply, dataPointer) == 16);
static_assert(offsetof(EchoReply, options) == 20);
static_assert(offsetof(EchoReply, data) == 28);

// Echo status codes: the old IP status values, and 200 for a ping time-out.
namespace EchoStatus {
constexpr qint32 Success = 0;
constexpr qint32 DestNetUnreachable = 11002;
constexpr qint32 DestHostUnreachable = 11003;
constexpr qint32 DestProtUnreachable = 11004;
constexpr qint32 DestPortUnreachable = 11005;
constexpr qint32 PacketTooBig = 11009;
constexpr qint32 ReqTimedOut = 11010;
constexpr qint32 BadRoute = 11012;
constexpr qint32 TtlExpiredTransit = 11013;
constexpr qint32 TtlExpiredReassem = 11014;
constexpr qint32 ParamProblem = 11015;
constexpr qint32 SourceQuench = 11016;
constexpr qint32 BadDestination = 11018;
constexpr qint32 GeneralFailure = 11050;
} // namespace EchoStatus

// The code, "   [ ", the code's text and " ]": 11010 gives "11010   [ ip req timed out ]".
QString EchoStatusText(qint32 status);
