/*
 * Keeps the single registered service pointer, null at first; registering swaps it and returns the
 * old one.
 */
#include "model/expression_service.h"

namespace {
ExpressionService* g_service = nullptr;
}

ExpressionService* expression_service() {
    return g_service;
}

ExpressionService* set_expression_service(ExpressionService* service) {
    ExpressionService* previous = g_service;
    g_service = service;
    return previous;
}
