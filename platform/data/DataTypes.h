#pragma once
// The data layer's numbers. They are fixed, because the designer stores and tests them (saved
// queries, language file) and hosts read them.
namespace tvl {

enum DataTypeEnum : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adError = 10,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarNumeric = 139,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum FieldAttributeEnum : int {
    adFldUnspecified = -1,
    adFldMayDefer = 0x2,
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,
    adFldRowID = 0x100,
    adFldKeyColumn = 0x8000,
};

enum CursorTypeEnum : int {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : int {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CursorLocationEnum : int {
    adUseServer = 2,
    adUseClient = 3,
};

enum ObjectStateEnum : int {
    adStateClosed = 0,
    adStateOpen = 1,
    adStateConnecting = 2,
    adStateExecuting = 4,
    adStateFetching = 8,
};

enum CommandTypeEnum : int {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdFile = 256,
    adCmdTableDirect = 512,
};

enum ExecuteOptionEnum : int {
    adOptionUnspecified = -1,
    adAsyncExecute = 0x10,
    adAsyncFetch = 0x20,
    adAsyncFetchNonBlocking = 0x40,
    adExecuteNoRecords = 0x80,
};

// The options of Recordset::Open: a command type with execute options added by |
// (adCmdText | adAsyncExecute). A part not given stays unspecified.
class OpenOptions {
public:
    constexpr OpenOptions() = default;
    constexpr OpenOptions(CommandTypeEnum command) : command_(command) {}
    constexpr OpenOptions(ExecuteOptionEnum option) : execute_(option == adOptionUnspecified ? 0 : int(option)) {}

    constexpr CommandTypeEnum command() const { return command_; }
    constexpr bool has(ExecuteOptionEnum option) const { return option != adOptionUnspecified && (execute_ & option); }

    constexpr OpenOptions operator|(ExecuteOptionEnum option) const
    {
        OpenOptions both = *this;
        both.execute_ |= OpenOptions(option).execute_;
        return both;
    }

private:
    CommandTypeEnum command_ = adCmdUnspecified;
    int execute_ = 0;
};

constexpr OpenOptions operator|(CommandTypeEnum command, ExecuteOptionEnum option)
{
    return OpenOptions(command) | option;
}

enum EditModeEnum : int {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
    adEditDelete = 4,
};

enum SearchDirectionEnum : int {
    adSearchBackward = -1,
    adSearchForward = 1,
};

enum SchemaEnum : int {
    adSchemaColumns = 4,
    adSchemaTables = 20,
};

// AbsolutePosition when there is no current record.
enum PositionEnum : long {
    adPosUnknown = -1,
    adPosBOF = -2,
    adPosEOF = -3,
};

// Error numbers the designer tests.
namespace data_errors {
inline constexpr long kArgumentsWrongType = 3001;   // arguments of the wrong type or out of range
inline constexpr long kNoCurrentRecord = 3021;      // BOF or EOF is True, or the current record was deleted
inline constexpr long kOperationNotAllowed = 3219;  // operation is not allowed in this context
inline constexpr long kNotSupported = 3251;         // the provider does not support the operation
inline constexpr long kItemNotFound = 3265;         // item cannot be found in the collection
inline constexpr long kAlreadyInCollection = 3367;  // object is already in the collection
inline constexpr long kWrongType = 3421;            // value of the wrong type for the operation
inline constexpr long kNotAllowedClosed = 3704;     // not allowed when the object is closed
inline constexpr long kNotAllowedOpen = 3705;       // not allowed when the object is open
inline constexpr long kConnectionInvalid = 3709;    // the connection cannot be used (closed or invalid)
inline constexpr long kStillExecuting = 3711;       // operation not allowed while executing asynchronously
inline constexpr long kCannotOpenFile = 3002;       // the file could not be opened
inline constexpr long kNotRecordsetFile = 3003;     // the file is not a recordset file (or not this version)
inline constexpr long kCannotWriteFile = 3004;      // writing the file failed; the previous file is kept
inline constexpr long kDataTooLong = -2147217887;   // multiple-step operation generated errors (value too long)
}  // namespace data_errors

// Error numbers of connections and providers.
namespace provider_errors {
inline constexpr long kProviderNotFound = 3706;          // provider cannot be found or is not supported
inline constexpr long kStillExecuting = 3711;            // operation not allowed while executing asynchronously
inline constexpr long kErrorsInCommand = -2147217900;    // the command text was refused
inline constexpr long kTimeoutExpired = -2147217871;     // the command timed out
inline constexpr long kCancelled = -2147217842;          // the operation was cancelled
inline constexpr long kConnectionRefused = -2147467259;  // unspecified error: the connection was not made
}  // namespace provider_errors

}  // namespace tvl
