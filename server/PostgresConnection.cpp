/*
 * Runs SQL on one PostgreSQL connection and turns the results into the backend-neutral rows. Run
 * prepares a statement at its first use and then executes it by name, either alone or in the
 * transaction that Transaction has opened; the pointer in Link tells it which. Migrate is a
 * transaction that takes the schema lock first. Failures of the library leave as StorageError.
 */
#include "server/PostgresConnection.h"

#include <pqxx/pqxx>

#include "server/Storage.h"

namespace sh::server {
namespace {

// Every server process takes this lock before it migrates, so two starting at once take turns.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(720150412)";

}  // namespace

struct PostgresConnection::Link {
  explicit Link(const std::string& address) : connection(address) {}
  pqxx::connection connection;
  // Set by Transaction for any body, not just for a migration; null means that each statement runs
  // on its own.
  pqxx::transaction_base* migration = nullptr;  // the open transaction, if any
};

PostgresConnection::PostgresConnection(const std::string& address) {
  try {
    link_ = std::make_unique<Link>(address);
  } catch (const std::exception& e) {
    // libpq's message names the host and the reason, never the password.
    throw StorageError(std::string("cannot connect to PostgreSQL: ") + e.what());
  }
}

PostgresConnection::~PostgresConnection() = default;

std::vector<SqlRow> PostgresConnection::Run(const std::string& sql,
                                            const std::vector<SqlValue>& params) {
  try {
    // The first text is named s0 and the next new one s1; a text seen before finds its old name.
    auto [found, fresh] = prepared_.try_emplace(sql, "s" + std::to_string(prepared_.size()));
    if (fresh) link_->connection.prepare(found->second, sql);
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlValue& value : params) {
      // Parameters travel as text, so the number 42 is sent as the string 42.
      if (const auto* number = std::get_if<int64_t>(&value))
        texts.push_back(std::to_string(*number));
      else
        texts.push_back(std::get<std::string>(value));
    }
    pqxx::result result;
    // A libpqxx connection allows one transaction object at a time, so statements of an open
    // transaction must go through it and not through a new one.
    if (link_->migration) {
      result =
          link_->migration->exec_prepared(found->second, pqxx::prepare::make_dynamic_params(texts));
    } else {
      pqxx::nontransaction single(link_->connection);
      result = single.exec_prepared(found->second, pqxx::prepare::make_dynamic_params(texts));
    }
    changes_ = static_cast<int64_t>(result.affected_rows());
    std::vector<SqlRow> rows;
    rows.reserve(result.size());
    for (const auto& row : result) {
      SqlRow out;
      for (const auto& field : row) {
        if (field.is_null())
          out.columns.emplace_back();
        else
          out.columns.emplace_back(std::string(field.c_str(), field.size()));
      }
      rows.push_back(std::move(out));
    }
    return rows;
  } catch (const StorageError&) {
    throw;
  } catch (const std::exception& e) {
    throw StorageError(std::string("PostgreSQL: ") + e.what());
  }
}

void PostgresConnection::Transaction(const std::function<void()>& body) {
  try {
    pqxx::work work(link_->connection);
    link_->migration = &work;
    try {
      body();
    } catch (...) {
      // The pointer refers to a local object, so it is cleared before that object is destroyed.
      // Leaving without a commit rolls the work back.
      link_->migration = nullptr;
      throw;
    }
    link_->migration = nullptr;
    work.commit();
  } catch (const StorageError&) {
    // Errors from Run inside the body already carry their message and pass on without a second
    // prefix.
    throw;
  } catch (const std::exception& e) {
    throw StorageError(std::string("PostgreSQL transaction: ") + e.what());
  }
}

void PostgresConnection::Migrate(const std::function<void()>& body) {
  Transaction([&] {
    // Must come first: the lock is held until the transaction ends, so a second process reads the
    // schema only after the first has committed or rolled back.
    Run(kSchemaLock, {});
    body();
  });
}

}  // namespace sh::server
