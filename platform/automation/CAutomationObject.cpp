/*
 * Encodes member lookups, calls and releases as request frames and decodes the answers. Call
 * chains GetIdOfName and Invoke; both send through Request, which removes the status byte and
 * leaves them just the payload to read. Objects returned by Invoke share the same connection,
 * which therefore lives until the last reference to it is dropped. Errors from the connection or
 * from decoding are turned into failure results.
 */
#include "platform/automation/CAutomationObject.h"

#include <utility>

#include "platform/automation/CAutomationConnection.h"
#include "platform/automation/CAutomationValue.h"
#include "platform/ipc/CFrameReader.h"
#include "platform/ipc/CFrameWriter.h"
#include "platform/ipc/CIpcError.h"

namespace {

// Requests begin with the kind byte and then the object id, the order in which the server reads
// them before anything else.
CFrameWriter StartRequest(AutomationRequest kind, std::uint32_t objectId) {
    CFrameWriter writer;
    writer.Byte(static_cast<std::uint8_t>(kind)).Dword(objectId);
    return writer;
}

} // namespace

CAutomationObject::CAutomationObject(std::shared_ptr<CAutomationConnection> connection,
                                     std::uint32_t objectId)
    : m_connection(std::move(connection)), m_dwObjectId(objectId) {}

CAutomationObject::~CAutomationObject() {
    Release();
}

// Moving leaves the source without a connection, so its destructor posts nothing and the id is
// released once.
CAutomationObject::CAutomationObject(CAutomationObject&& other) noexcept
    : m_connection(std::move(other.m_connection)), m_dwObjectId(other.m_dwObjectId) {}

CAutomationObject& CAutomationObject::operator=(CAutomationObject&& other) noexcept {
    // Without this check, assigning an object to itself would release its own reference.
    if (this != &other) {
        Release();
        m_connection = std::move(other.m_connection);
        m_dwObjectId = other.m_dwObjectId;
    }
    return *this;
}

void CAutomationObject::Release() {
    // The connection is null after a move, an earlier Release or default construction, so repeated
    // calls send nothing more.
    if (m_connection) {
        m_connection->Post(StartRequest(AutomationRequest::Release, m_dwObjectId).Bytes());
        m_connection.reset();
    }
}

CAutomationResult<DispId> CAutomationObject::GetIdOfName(const std::string& name,
                                                         std::uint32_t languageId) const {
    CFrameWriter request = StartRequest(AutomationRequest::GetIdOfName, m_dwObjectId);
    request.String(name).Dword(languageId);
    auto answer = Request(request.Bytes());
    if (!answer.Ok()) {
        return CAutomationResult<DispId>::Failure(answer.Error());
    }
    try {
        CFrameReader reader(answer.Value());
        const DispId id = reader.Dword();
        // Leftover bytes make the answer a failure. The frame itself arrived whole, so this fails
        // the one call and does not mark the connection broken.
        reader.ExpectEnd();
        return id;
    } catch (const CIpcError& error) {
        return CAutomationResult<DispId>::Failure(error.what());
    }
}

CAutomationResult<CAutomationValue>
CAutomationObject::Invoke(DispId member, const std::vector<std::string>& arguments) const {
    using Result = CAutomationResult<CAutomationValue>;
    // The server treats a larger count as a malformed request and drops the client. Refusing it
    // here costs the caller this call and not the connection.
    if (arguments.size() > kMaxInvokeArguments) {
        return Result::Failure("too many arguments");
    }
    CFrameWriter request = StartRequest(AutomationRequest::Invoke, m_dwObjectId);
    request.Dword(member).Dword(static_cast<std::uint32_t>(arguments.size()));
    for (const std::string& argument : arguments) {
        request.String(argument);
    }
    auto answer = Request(request.Bytes());
    if (!answer.Ok()) {
        return Result::Failure(answer.Error());
    }
    try {
        CFrameReader reader(answer.Value());
        // The default value stands for Empty, so that case has nothing more to read.
        CAutomationValue value;
        switch (static_cast<AutomationValueKind>(reader.Byte())) {
        case AutomationValueKind::Empty:
            break;
        case AutomationValueKind::Boolean:
            value = CAutomationValue(reader.Byte() != 0);
            break;
        case AutomationValueKind::String:
            value = CAutomationValue(reader.String());
            break;
        case AutomationValueKind::Object:
            // The new object owns the server's id from here on. If ExpectEnd throws, its
            // destructor posts the release, and it can take the connection's mutex because Call
            // has already returned.
            value = CAutomationValue(CAutomationObject(m_connection, reader.Dword()));
            break;
        default:
            return Result::Failure("the automation server sent a value of unknown kind");
        }
        reader.ExpectEnd();
        return Result(std::move(value));
    } catch (const CIpcError& error) {
        return Result::Failure(error.what());
    }
}

CAutomationResult<CAutomationValue>
CAutomationObject::Call(const std::string& name, const std::vector<std::string>& arguments,
                        std::uint32_t languageId) const {
    // Each Call makes two round trips, as the id is not remembered. A failed lookup ends it before
    // the member is run.
    const auto member = GetIdOfName(name, languageId);
    if (!member.Ok()) {
        return CAutomationResult<CAutomationValue>::Failure(member.Error());
    }
    return Invoke(member.Value(), arguments);
}

// Sends the request and strips the status byte: the rest of an Ok answer, or the server's
// message as the error.
CAutomationResult<std::vector<std::uint8_t>>
CAutomationObject::Request(const std::vector<std::uint8_t>& request) const {
    using Result = CAutomationResult<std::vector<std::uint8_t>>;
    if (!m_connection) {
        return Result::Failure("the object reference is empty");
    }
    try {
        std::vector<std::uint8_t> answer = m_connection->Call(request);
        CFrameReader reader(answer);
        if (static_cast<AutomationStatus>(reader.Byte()) != AutomationStatus::Ok) {
            std::string message = reader.String();
            // A member may fail with an exception whose text is empty; the fixed text keeps the
            // error from being blank.
            return Result::Failure(message.empty() ? "the automation call failed" : message);
        }
        // Drops the status byte: an answer of status, kind, flag becomes kind, flag.
        answer.erase(answer.begin());
        return Result(std::move(answer));
    } catch (const CIpcError& error) {
        return Result::Failure(error.what());
    }
}
