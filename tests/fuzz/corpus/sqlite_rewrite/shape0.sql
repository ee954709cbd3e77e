SELECT Orders.ID, Orders.Amount INTO BigOrders
FROM Orders
WHERE Orders.Amount > 100
ORDER BY Orders.ID