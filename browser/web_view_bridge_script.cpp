#include "browser/web_view_bridge_script.h"

namespace tndpokerlib {

namespace {

const char kBridgeScript[] = R"JS((function (factory) {
  var global = this;
  if (typeof global.define === 'function') {
    global.define(function () { return factory(global, global.engine, true); });
  } else {
    global.engine = factory(global, global.engine, false);
  }
}).call(this, function (global, existing) {
  var slice = Array.prototype.slice;
  var engine = existing || {};
  var bindingsReady = false;
  var windowLoaded = false;
  var requestId = 0;
  var activeRequests = {};
  var forwarded = {};
  var instanceTypes = {};
  var errorCodes = ['Success', 'ArgumentType', 'NoSuchMethod', 'NoResult'];

  engine.IsAttached = !!existing;
  engine.events = {};

  engine.on = function (name, callback, context) {
    var list = engine.events[name] || (engine.events[name] = []);
    var handler = { code: callback, context: context || engine };
    list.push(handler);
    return {
      clear: function () {
        var handlers = engine.events[name] || [];
        var index = handlers.indexOf(handler);
        if (index >= 0) { handlers.splice(index, 1); }
      }
    };
  };
  engine.off = function (name, callback, context) {
    var handlers = engine.events[name] || [];
    var owner = context || engine;
    for (var i = 0; i < handlers.length; i++) {
      if (handlers[i].code === callback && handlers[i].context === owner) {
        handlers.splice(i, 1);
        return;
      }
    }
  };
  engine._trigger = function (name) {
    var handlers = (engine.events[name] || []).slice();
    var args = slice.call(arguments, 1);
    for (var i = 0; i < handlers.length; i++) {
      handlers[i].code.apply(handlers[i].context, args);
    }
  };
  engine.trigger = function (name) {
    engine._trigger.apply(engine, arguments);
    if (!forwarded[name] && engine.IsAttached) {
      engine.TriggerEvent.apply(engine, arguments);
    }
    if (engine.events.all && engine.events.all.length > 0) {
      engine._trigger.apply(engine, ['all'].concat(slice.call(arguments)));
    }
  };

  function Deferred() {
    this.state = 'pending';
    this.result = undefined;
    this.callbacks = [];
  }
  function runLater(callback, result) {
    global.setTimeout(function () { callback(result); }, 0);
  }
  function settle(deferred, state, result) {
    if (deferred.state !== 'pending') { return deferred; }
    deferred.state = state;
    deferred.result = result;
    var callbacks = deferred.callbacks;
    deferred.callbacks = [];
    for (var i = 0; i < callbacks.length; i++) {
      if (callbacks[i].on === 'always' || callbacks[i].on === state) { callbacks[i].code(result); }
    }
    return deferred;
  }
  function listen(deferred, on, callback) {
    if (deferred.state === 'pending') {
      deferred.callbacks.push({ on: on, code: callback });
    } else if (on === 'always' || on === deferred.state) {
      runLater(callback, deferred.result);
    }
    return deferred;
  }
  Deferred.prototype.resolve = function (result) { return settle(this, 'fulfilled', result); };
  Deferred.prototype.reject = function (result) { return settle(this, 'broken', result); };
  Deferred.prototype.success = function (callback) { return listen(this, 'fulfilled', callback); };
  Deferred.prototype.otherwise = function (callback) { return listen(this, 'broken', callback); };
  Deferred.prototype.always = function (callback) { return listen(this, 'always', callback); };
  Deferred.prototype.then = function (onFulfilled, onBroken) {
    var next = engine.createDeferred();
    function follow(callback, settleNext) {
      return function (result) {
        if (typeof callback !== 'function') { settleNext(result); return; }
        var value;
        try {
          value = callback(result);
        } catch (error) {
          next.reject(error);
          return;
        }
        if (value && typeof value.then === 'function') {
          value.then(function (merged) { next.resolve(merged); }, function (merged) { next.reject(merged); });
        } else {
          next.resolve(value);
        }
      };
    }
    this.success(follow(onFulfilled, function (result) { next.resolve(result); }));
    this.otherwise(follow(onBroken, function (result) { next.reject(result); }));
    return next;
  };
  engine.createDeferred = typeof global.engineCreateDeferred === 'function' ? global.engineCreateDeferred
      : function () { return new Deferred(); };

  engine.call = function (name) {
    requestId += 1;
    var id = requestId;
    var deferred = engine.createDeferred();
    activeRequests[id] = deferred;
    engine.SendMessage.apply(engine, [name, id].concat(slice.call(arguments, 1)));
    return deferred;
  };

  if (!engine.IsAttached) {
    engine.SendMessage = function (name, id) {
      var mock = engine['Mock_' + name];
      if (typeof mock !== 'function') { return; }
      var args = slice.call(arguments, 2);
      args.push(activeRequests[id]);
      global.setTimeout(function () { mock.apply(engine, args); }, 16);
    };
    engine.TriggerEvent = function (name) {
      var args = ['Fake_' + name].concat(slice.call(arguments, 1));
      global.setTimeout(function () { engine._trigger.apply(engine, args); }, 16);
    };
    engine.BindingsReady = function () { onReady(); };
  }

  function onReady() {
    bindingsReady = true;
    if (windowLoaded) { engine._trigger('Ready'); }
  }
  function canvasContext(name) {
    return global.document.getElementById(name).getContext('2d');
  }

  engine.on('_coherentCreateImageData', function (name, width, height, id) {
    canvasContext(name).coherentCreateImageData(width, height, id);
  });
  engine.on('_coherentUpdatedImageData', function (name, id) {
    canvasContext(name).coherentUpdatedImageData(id);
  });
  engine.on('_Result', function (id) {
    var deferred = activeRequests[id];
    if (deferred === undefined) { return; }
    delete activeRequests[id];
    deferred.resolve(arguments[1]);
  });
  engine.on('_Register', function (name) {
    if (forwarded[name]) { return; }
    forwarded[name] = engine.on(name, function () {
      engine.TriggerEvent.apply(engine, [name].concat(slice.call(arguments)));
    });
  });
  engine.on('_Unregister', function (names) {
    var list = Object.prototype.toString.call(names) === '[object Array]' ? names : [names];
    for (var i = 0; i < list.length; i++) {
      if (forwarded[list[i]]) {
        forwarded[list[i]].clear();
        delete forwarded[list[i]];
      }
    }
  });
  engine.on('_OnReady', onReady);
  engine.on('_OnError', function (id, errors) {
    var list = errors || [];
    for (var i = 0; i < list.length; i++) {
      if (typeof list[i].code === 'number' && list[i].code < errorCodes.length) {
        list[i].code = errorCodes[list[i].code];
      }
    }
    if (id === null || id === undefined || id === 0) {
      for (var j = 0; j < list.length; j++) { engine._trigger('Error', list[j].code, list[j].message); }
      return;
    }
    var deferred = activeRequests[id];
    if (deferred === undefined) { return; }
    delete activeRequests[id];
    deferred.reject(list);
  });

  var pageOnLoad = global.onload;
  global.onload = function () {
    if (typeof pageOnLoad === 'function') { pageOnLoad.apply(this, arguments); }
    windowLoaded = true;
    if (bindingsReady) { engine._trigger('Ready'); }
  };

  engine._createInstance = function (description) {
    var typeName = description[0];
    var Type = instanceTypes[typeName];
    if (!Type) {
      Type = function (id) { this._id = id; };
      var methods = description[2] || [];
      for (var i = 0; i < methods.length; i++) {
        Type.prototype[methods[i]] = (function (method) {
          return function () {
            return engine.call.apply(engine, [typeName + '_' + method, this._id].concat(slice.call(arguments)));
          };
        })(methods[i]);
      }
      instanceTypes[typeName] = Type;
    }
    return new Type(description[1]);
  };

  engine.BindingsReady();
  return engine;
});
)JS";

}  // namespace

const char* TndWebViewBridgeScript() { return kBridgeScript; }

}  // namespace tndpokerlib
